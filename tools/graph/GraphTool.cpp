// tools/graph: builds the application on the headless display, without showing a
// window and without running it (event delivery stays inert, so nothing is sent), and
// writes the element graph in DOT to standard output or to the file it is given.
#include "app/Application.h"
#include "platform/controls/SystemControls.h"
#include "platform/entry/DisplayChoice.h"
#include "tools/graph/GraphDot.h"
#include "ui/Instance.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    std::string error;
    if (!installDisplayBackend("headless", nullptr, error)) {
        std::fprintf(stderr, "graph: %s\n", error.c_str());
        return 1;
    }
    registerSystemControls();
    setInstanceHandle(reinterpret_cast<HINSTANCE>(&main));
    // Kept for the process, as the program keeps its graph while it runs.
    currentApplication = new Application();
    const std::string dot = applicationGraphDot();
    if (argc < 2) {
        std::fputs(dot.c_str(), stdout);
        return 0;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << dot;
    return out.good() ? 0 : 1;
}
