// The program's entry point and its whole life cycle: build the graph, hand control to
// the main form's message loop, tear the graph down when the loop ends. The command
// line and the show command are ignored; the program has no options. TOLVAN_TRACE=1 in
// the environment writes every firing to standard error, for debugging the graph.
#include "platform/entry/WinMain.h"
#include "app/Application.h"
#include "runtime/FiringTrace.h"
#include "ui/Instance.h"

int WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPWSTR /*commandLine*/,
            int /*showCommand*/) {
    setInstanceHandle(instance);
    setFiringTraceFromEnvironment("TOLVAN_TRACE");
    currentApplication = new Application();
    currentApplication->mainForm->run();
    if (currentApplication != nullptr) {
        delete currentApplication;
        currentApplication = nullptr;
    }
    return 0;
}
