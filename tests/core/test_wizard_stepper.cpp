/*
 * Drives WizardStepper as a four-page wizard would. setPageControl gives the page count and sets
 * the buttons. next and prior move one page within the first and last index and then call
 * AfterNext or AfterPrior with the new page, and BeforeNext can hold the page by clearing canJump.
 * Finish is enabled only on the last page, and OnFinishClick is not called while it is disabled.
 */
#include "core/WizardStepper.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kelmo;

namespace {

// The enabled states of the three buttons, compared as one value.
struct Buttons {
    bool prior, next, finish;
    friend bool operator==(const Buttons &, const Buttons &) = default;
};

Buttons buttonsOf(const WizardStepper &stepper)
{
    return {stepper.priorEnabled(), stepper.nextEnabled(), stepper.finishEnabled()};
}

}

TEST(WizardStepper, WalksTheFourPagesOfTheNewProjectWizard)
{
    WizardStepper stepper;
    std::vector<int> arrived;
    stepper.AfterNext = [&](int page) { arrived.push_back(page); };
    stepper.AfterPrior = [&](int page) { arrived.push_back(-page); };
    int finished = 0;
    stepper.OnFinishClick = [&] { ++finished; };
    // Before setPageControl there are no pages, so next moves nothing and calls no handler.
    stepper.next(); // no page control yet
    EXPECT_TRUE(arrived.empty());

    stepper.setPageControl(4);
    EXPECT_EQ(stepper.activePage(), 0);
    EXPECT_EQ(buttonsOf(stepper), (Buttons{false, true, false}));
    stepper.finish();
    EXPECT_EQ(finished, 0) << "Finish starts disabled";

    // Each step holds a member-function pointer to call, then the expected page and buttons; the
    // repeated next and prior at each end must not move the page.
    const struct {
        void (WizardStepper::*step)();
        int page;
        Buttons buttons;
    } walk[] = {
        {&WizardStepper::next, 1, {true, true, false}},   {&WizardStepper::next, 2, {true, true, false}},
        {&WizardStepper::next, 3, {true, false, true}},   {&WizardStepper::next, 3, {true, false, true}},
        {&WizardStepper::prior, 2, {true, true, false}},  {&WizardStepper::prior, 1, {true, true, false}},
        {&WizardStepper::prior, 0, {false, true, false}}, {&WizardStepper::prior, 0, {false, true, false}},
    };
    for (const auto &step : walk) {
        (stepper.*step.step)();
        EXPECT_EQ(stepper.activePage(), step.page);
        EXPECT_EQ(buttonsOf(stepper), step.buttons) << "on page " << step.page;
    }
    // Prior arrivals are recorded negated, so page 0 shows as 0; a step that does not move calls
    // no handler.
    EXPECT_EQ(arrived, (std::vector<int>{1, 2, 3, -2, -1, 0}));
}

// canJump is not reset before each next: once a handler clears it, later next calls start with
// false until a prior sets it again.
TEST(WizardStepper, AHandlerCanKeepThePageUntilTheOtherDirectionResetsTheFlag)
{
    WizardStepper stepper;
    stepper.setPageControl(3);
    std::vector<bool> offered;
    bool refuse = true;
    stepper.BeforeNext = [&](int page, bool &canJump) {
        EXPECT_EQ(page, stepper.activePage());
        offered.push_back(canJump);
        if (refuse)
            canJump = false;
    };
    stepper.next();
    EXPECT_EQ(stepper.activePage(), 0);
    refuse = false;
    stepper.next();
    EXPECT_EQ(stepper.activePage(), 0) << "the refusal sticks until the flag is set again";
    stepper.prior();
    stepper.next();
    EXPECT_EQ(stepper.activePage(), 1);
    // The second call was offered false, left over from the refusal.
    EXPECT_EQ(offered, (std::vector<bool>{true, false, true}));
}

// setFirstIndex and setLastIndex limit the walk to pages 1 and 2 of 5: prior is disabled on the
// first, and next is disabled with finish enabled on the last.
TEST(WizardStepper, FirstAndLastIndexBoundTheWalk)
{
    WizardStepper stepper;
    stepper.setLastIndex(2);
    stepper.setPageControl(5);
    stepper.setFirstIndex(1);
    EXPECT_EQ(buttonsOf(stepper), (Buttons{false, true, false}));
    stepper.next();
    EXPECT_EQ(stepper.activePage(), 2);
    EXPECT_EQ(buttonsOf(stepper), (Buttons{true, false, true}));
    stepper.prior();
    stepper.prior();
    EXPECT_EQ(stepper.activePage(), 1);
    EXPECT_FALSE(stepper.priorEnabled());

    // With a single page, the first page is also the last, so next is disabled.
    WizardStepper single;
    single.setLastIndex(0);
    single.setPageControl(1);
    single.setFirstIndex(0);
    EXPECT_FALSE(single.nextEnabled()) << "the first page is also the last";
}
