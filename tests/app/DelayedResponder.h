// An echo responder for a test's own network namespace: the kernel is told to ignore
// echo requests, and a thread answers each one on loopback after a chosen delay, so a
// run sees a slow network without leaving the machine. Needs root (a raw socket).
#pragma once

#include <atomic>
#include <thread>

class DelayedResponder {
  public:
    // Starts answering; answering() is false when the socket could not be opened.
    explicit DelayedResponder(int delayMs);
    ~DelayedResponder();
    DelayedResponder(const DelayedResponder&) = delete;
    DelayedResponder& operator=(const DelayedResponder&) = delete;

    bool answering() const { return socket_ >= 0; }

  private:
    void run();

    int delayMs_;
    int socket_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
