// The row of tabs above a page control's pages. Tab i belongs to page i; a hidden tab takes no
// room. When the visible tabs are wider than the row, two arrow buttons at its right end scroll it
// one tab at a time. What is drawn is what a click hits: both come from one placement of the tabs.
// The row never changes its current tab by itself: a press on a tab is reported (OnTabPressed) and
// the owner sets the current tab (SetCurrent), which scrolls it into view.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QToolButton;

namespace vantrel::qt {

class TabRowWidget : public QWidget {
public:
    struct Tab {
        QString Caption;
        bool Visible = true;
    };

    explicit TabRowWidget(QWidget* parent);

    void SetTabs(std::vector<Tab> tabs);
    void SetTabText(int index, const QString& caption);
    int Count() const { return static_cast<int>(FTabs.size()); }
    QString TabText(int index) const;
    bool IsTabVisible(int index) const;
    bool HasVisibleTabs() const;

    // The tab drawn as the current one (-1: none, as when the active page's tab is hidden).
    int Current() const { return FCurrent; }
    void SetCurrent(int index);

    // Where tab index lies in the row (empty when hidden or scrolled out to the left); it may reach
    // under the arrows or past the row's end, where it is cut.
    QRect TabRect(int index) const;
    // The part of the row where tabs are drawn and hit (the row less the arrows).
    QRect TabArea() const;
    // The tab drawn at a point of the row (-1: none).
    int TabAt(QPoint point) const;
    // The arrow buttons (shown only while the visible tabs do not fit).
    QToolButton* ScrollButton(bool forward) const { return forward ? FRight : FLeft; }
    // Scrolls by whole tabs (negative: towards the first); stops at either end.
    void Scroll(int tabs);

    // A person pressed the left button on tab index.
    std::function<void(int index)> OnTabPressed;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The visible tabs' page indexes, in order.
    std::vector<int> Shown() const;
    int TabWidth(int index) const;
    int TotalWidth() const;
    bool Overflows() const;
    // Whether the last visible tab reaches past the tab area's end.
    bool EndCut() const;
    // Places the arrows, keeps the first shown tab in range and the current tab in view.
    void Arrange();
    void MakeVisible(int index);
    void UpdateArrows();

    std::vector<Tab> FTabs;
    int FCurrent = -1;
    int FFirst = 0;  // position among the visible tabs of the first one drawn
    QToolButton* FLeft;
    QToolButton* FRight;
};

}  // namespace vantrel::qt
