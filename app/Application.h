// The ping tool itself: one object that owns every element instance, sets their
// properties and wires their links once, at construction. It decides nothing at run
// time; every behaviour is events travelling along the links built here.
#pragma once

#include "app/Instances.h"
#include "elements/ArithElement.h"
#include "elements/CompareSwitch.h"
#include "elements/CountLoop.h"
#include "elements/DataRelay.h"
#include "elements/DataSplitter.h"
#include "elements/EqualitySwitch.h"
#include "elements/Hub.h"
#include "elements/MemoryCell.h"
#include "elements/TextFormatter.h"
#include "net/PingElement.h"
#include "ui/ButtonElement.h"
#include "ui/EditElement.h"
#include "ui/FormElement.h"
#include "ui/FullScreenElement.h"
#include "ui/MemoElement.h"
#include "ui/ProgressElement.h"
#include "ui/SoftKeyboardElement.h"
#include "ui/UpDownElement.h"

class Application {
  public:
    // Builds the whole graph while event delivery is still inert.
    Application();
    // Destroys the elements in table order, the main form last.
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // One pointer per instance, in table order (app/Instances.h); the order is also the
    // destruction order, with the main form last.
    FormElement* mainForm;
#define TOLVAN_MEMBER(role, Class, setUp, subsystem, origin) Class* role;
    TOLVAN_INSTANCES(TOLVAN_MEMBER)
#undef TOLVAN_MEMBER

    // What a test may watch: each instance as it is created, set up and destroyed.
    enum class BuildStep { Created, SetUp, Destroyed };
    using BuildObserver = void (*)(BuildStep step, const char* role);
    static BuildObserver buildObserver;

  private:
    void createMainForm();
    void createElements();
    void setUpInReverseOrder();
    void destroyElements();
    static void observe(BuildStep step, const char* role);

    // One function per instance: its properties, its initialisation where it shows a
    // control, then its links.
#define TOLVAN_SET_UP(role, Class, setUp, subsystem, origin) void setUp();
    TOLVAN_INSTANCES(TOLVAN_SET_UP)
#undef TOLVAN_SET_UP
};

// The one application of the process, set once at start.
extern Application* currentApplication;
