#pragma once

#include <functional>

// Drives the Back, Next and Finish buttons of a wizard over the pages of a page control, without
// the widgets: the window shows activePage() and the three enabled states, and forwards clicks.
// Used by the new-project wizard and the album collector.
namespace kelmo {

class WizardStepper {
public:
    // (page index, may jump): a handler may clear the flag to keep the page.
    using BeforeEvent = std::function<void(int pageIndex, bool &canJump)>;
    using AfterEvent = std::function<void(int pageIndex)>;

    BeforeEvent BeforeNext, BeforePrior;
    AfterEvent AfterNext, AfterPrior;
    std::function<void()> OnFinishClick;

    // Assigns a page control of pageCount pages: both jump flags on, the first page shown.
    void setPageControl(int pageCount);
    bool hasPageControl() const { return m_pageCount > 0; }

    // Makes the page current and active; Back off, Next on unless it is also the last page.
    void setFirstIndex(int index);
    // -1: the page control's last page.
    void setLastIndex(int index) { m_lastIndex = index; }

    void next();
    void prior();
    // The Finish button's click.
    void finish();

    int currIndex() const { return m_currIndex; }
    int activePage() const { return m_currIndex; }
    bool priorEnabled() const { return m_priorEnabled; }
    bool nextEnabled() const { return m_nextEnabled; }
    bool finishEnabled() const { return m_finishEnabled; }

private:
    int lastPage() const;
    void enableButtons();

    int m_pageCount = 0;
    int m_firstIndex = 0;
    int m_lastIndex = -1;
    int m_currIndex = 0;
    bool m_mayJumpForward = true;
    bool m_mayJumpBack = true;
    bool m_priorEnabled = false;
    bool m_nextEnabled = true;
    bool m_finishEnabled = false;
};

}
