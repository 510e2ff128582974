// Construction order and destruction order of the ping tool's graph, all generated from
// the one instance list in app/Instances.h. The properties and links of each instance
// live in the Application*.cpp files beside this one, one function per instance; this
// file only says in which order those functions run.
#include "app/Application.h"

#include "app/GraphBuilding.h"
#include "platform/gdi/Gdi.h"
#include "ui/Instance.h"

#include <iterator>
#include <type_traits>

Application* currentApplication = nullptr;
Application::BuildObserver Application::buildObserver = nullptr;

namespace {

// Visual elements are made inside the main window; the others need nothing.
template <class Element>
Element* createElement(ControlWindow* mainWindowWrapper) {
    if constexpr (std::is_constructible_v<Element, ControlWindow*>) {
        return new Element(mainWindowWrapper);
    } else {
        return new Element();
    }
}

} // namespace

Application::Application() {
    // Every other visual element is placed in the main window, so it comes first.
    createMainForm();
    createElements();
    setUpInReverseOrder();
    // Last, so that the form's start always finds the whole graph wired.
    WIRE(mainForm, onStart, formStartHub, fireOutputs, 0);
}

void Application::observe(BuildStep step, const char* role) {
    if (buildObserver != nullptr) {
        buildObserver(step, role);
    }
}

void Application::createMainForm() {
    mainForm = new FormElement();
    observe(BuildStep::Created, "mainForm");
    mainForm->left = 10;
    mainForm->top = 50;
    mainForm->width = 220;
    mainForm->height = 150;
    mainForm->color = static_cast<std::int32_t>(0xFF00000F);
    mainForm->font = FontSpec(WString(u"Arial"), 8, 0, 204);
    mainForm->caption.assign(u" Tolvan v1.9 [vYTE]");
    mainForm->borderStyle = 4;
    mainForm->visible = 1;
    mainForm->icon = LoadIconW(instanceHandle(), u"ICON0");
    mainForm->init();
    observe(BuildStep::SetUp, "mainForm");
}

void Application::createElements() {
    // The memo creates its control at once, so it is the first child window.
    ControlWindow* mainWindowWrapper = mainForm->window;
#define TOLVAN_CREATE(role, Class, setUp, subsystem, origin)                                       \
    role = createElement<Class>(mainWindowWrapper);                                                \
    observe(BuildStep::Created, #role);
    TOLVAN_INSTANCES(TOLVAN_CREATE)
#undef TOLVAN_CREATE
}

void Application::setUpInReverseOrder() {
    // Reverse table order, from the last instance up to pinger: the order the tool has
    // always been built in. A visual element is initialised inside its set-up, so this
    // order fixes the order in which the controls take their properties, fonts and
    // brushes (count box, up-down, host box, button, memo, progress bar), and so the
    // order of whatever they report while delivery is still inert; keeping it keeps the
    // start of the program exactly as it was. No link is followed before run, so the
    // links themselves may be stored in any order.
    struct Step {
        const char* role;
        void (Application::*setUp)();
    };
    static const Step steps[] = {
#define TOLVAN_STEP(role, Class, setUp, subsystem, origin) {#role, &Application::setUp},
        TOLVAN_INSTANCES(TOLVAN_STEP)
#undef TOLVAN_STEP
    };
    for (int i = static_cast<int>(std::size(steps)) - 1; i >= 0; --i) {
        const Step& step = steps[i];
        (this->*step.setUp)();
        observe(BuildStep::SetUp, step.role);
    }
}

Application::~Application() {
    destroyElements();
}

void Application::destroyElements() {
#define TOLVAN_DESTROY(role, Class, setUp, subsystem, origin)                                      \
    delete role;                                                                                   \
    observe(BuildStep::Destroyed, #role);
    TOLVAN_INSTANCES(TOLVAN_DESTROY)
#undef TOLVAN_DESTROY
    // Last: destroying the main form makes event delivery inert, and until then an event
    // fired while the others are destroyed is still delivered, as the program expects.
    delete mainForm;
    observe(BuildStep::Destroyed, "mainForm");
}
