// The order in which the application creates, sets up and destroys its 45 instances,
// watched in a child process that runs the whole program: creation in table order with
// the main form first, set-up in reverse table order after the main form, destruction in
// table order with the main form last.
#include "tests/app/ProgramRun.h"

#include "app/Application.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {

// The instance table, pinned: a change of order here is a change of the program.
const std::vector<std::string> tableOrder = {
    "mainForm",     "pinger",     "logHub",        "progressBar",   "logMemo",
    "code3Text",    "pingButton", "progressCalc",  "requestHub",    "requestLoop",
    "hostEdit",     "errorHub",   "countUpDown",   "softKeyboard",  "keyboardHub",
    "replyText",    "startHub",   "timesText",     "timeSplitter",  "minCalc",
    "maxCalc",      "minCell",    "maxCell",       "avgCalc",       "sumCell",
    "sumCalc",      "code2Text",  "countSplitter", "code2Switch",   "code3Switch",
    "resetHub",     "countEdit",  "hostEditHub",   "fullScreen",    "finishSwitch",
    "formStartHub", "statsHub",   "otherCodeText", "indexSplitter", "lostCalc",
    "packsText",    "countRelay", "countDefault",  "failureCell",   "statsGate"};

void reportStep(Application::BuildStep step, const char* role) {
    const char* name = step == Application::BuildStep::Created ? "created"
                       : step == Application::BuildStep::SetUp ? "setUp"
                                                               : "destroyed";
    std::fprintf(stderr, "build %s %s\n", name, role);
}

std::vector<std::string> stepsNamed(const std::string& errors, const std::string& step) {
    std::vector<std::string> roles;
    std::istringstream in(errors);
    std::string word, name, role;
    while (in >> word >> name >> role) {
        if (word == "build" && name == step) {
            roles.push_back(role);
        }
    }
    return roles;
}

TEST(BuildOrder, LifetimeFollowsTheInstanceTable) {
    ProgramReport report =
        runProgram([](HeadlessDisplay&) { Application::buildObserver = reportStep; });
    ASSERT_TRUE(report.finished) << report.childErrors;

    EXPECT_EQ(stepsNamed(report.childErrors, "created"), tableOrder);

    std::vector<std::string> setUp = {"mainForm"};
    setUp.insert(setUp.end(), tableOrder.rbegin(), tableOrder.rend() - 1);
    EXPECT_EQ(stepsNamed(report.childErrors, "setUp"), setUp);

    std::vector<std::string> destroyed(tableOrder.begin() + 1, tableOrder.end());
    destroyed.push_back("mainForm");
    EXPECT_EQ(stepsNamed(report.childErrors, "destroyed"), destroyed);
}

} // namespace
