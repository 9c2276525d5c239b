/*
 * Lays out, paints and hit-tests a row of tabs, storing no positions: TabRect adds up tab widths
 * from the first shown tab each time it is asked. A change of tabs, caption, size, font or style
 * goes through Arrange, which brings FFirst into range before MakeVisible and the arrows use it.
 * FFirst counts among the visible tabs only, while FCurrent and the index parameters are page
 * indexes, so Shown is needed to get from one to the other.
 */
#include "TabRow.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>

namespace vantrel::qt {

namespace {

constexpr int ArrowWidth = 17;

}  // namespace

TabRowWidget::TabRowWidget(QWidget* parent)
    : QWidget(parent), FLeft(new QToolButton(this)), FRight(new QToolButton(this)) {
    for (QToolButton* button : {FLeft, FRight}) {
        button->setArrowType(button == FLeft ? Qt::LeftArrow : Qt::RightArrow);
        // Holding an arrow down repeats its click, and each click scrolls one more tab. Having no
        // focus policy, the arrows do not take the focus from the page control.
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        connect(button, &QToolButton::clicked, this, [this, button] { Scroll(button == FLeft ? -1 : 1); });
    }
}

void TabRowWidget::SetTabs(std::vector<Tab> tabs) {
    FTabs = std::move(tabs);
    // A current tab that is gone or hidden becomes -1, and showing it again later does not bring
    // it back: the owner has to call SetCurrent.
    if (FCurrent >= Count() || (FCurrent >= 0 && !FTabs[static_cast<size_t>(FCurrent)].Visible)) FCurrent = -1;
    Arrange();
}

void TabRowWidget::SetTabText(int index, const QString& caption) {
    if (index < 0 || index >= Count() || FTabs[static_cast<size_t>(index)].Caption == caption) return;
    FTabs[static_cast<size_t>(index)].Caption = caption;
    // A new caption changes the tab's width, which can move its neighbours and make the arrows
    // come or go.
    Arrange();
}

QString TabRowWidget::TabText(int index) const {
    return index >= 0 && index < Count() ? FTabs[static_cast<size_t>(index)].Caption : QString();
}

bool TabRowWidget::IsTabVisible(int index) const {
    return index >= 0 && index < Count() && FTabs[static_cast<size_t>(index)].Visible;
}

bool TabRowWidget::HasVisibleTabs() const {
    return std::any_of(FTabs.begin(), FTabs.end(), [](const Tab& t) { return t.Visible; });
}

void TabRowWidget::SetCurrent(int index) {
    if (!IsTabVisible(index)) index = -1;
    FCurrent = index;
    // With -1 nothing is found to scroll to, and only the arrows are refreshed.
    MakeVisible(index);
    update();
}

std::vector<int> TabRowWidget::Shown() const {
    std::vector<int> shown;
    for (int i = 0; i < Count(); ++i) {
        if (FTabs[static_cast<size_t>(i)].Visible) shown.push_back(i);
    }
    return shown;
}

// Measures with the same shape and font that paintEvent hands to the style, so the caption fits
// what is drawn. A mnemonic mark takes no room: "&File" is as wide as "File". The index must be in
// range; it is not checked here.
int TabRowWidget::TabWidth(int index) const {
    QStyleOptionTab option;
    option.initFrom(this);
    option.shape = QTabBar::RoundedNorth;
    option.text = FTabs[static_cast<size_t>(index)].Caption;
    const QFontMetrics metrics = fontMetrics();
    const int hspace = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
    const QSize text(metrics.size(Qt::TextShowMnemonic, option.text).width() + hspace, metrics.height());
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, text, this).width();
}

int TabRowWidget::TotalWidth() const {
    int total = 0;
    for (int i : Shown()) total += TabWidth(i);
    return total;
}

// Compares with the whole row and not with TabArea, which itself depends on this answer.
bool TabRowWidget::Overflows() const { return TotalWidth() > width(); }

QRect TabRowWidget::TabArea() const {
    return QRect(0, 0, std::max(0, width() - (Overflows() ? 2 * ArrowWidth : 0)), height());
}

QRect TabRowWidget::TabRect(int index) const {
    const std::vector<int> shown = Shown();
    int x = 0;
    // With widths 50, 60 and 70 and FFirst at 1, the second tab starts at 0 and the third at 60,
    // while the first is never reached and gets an empty rectangle.
    for (size_t pos = static_cast<size_t>(FFirst); pos < shown.size(); ++pos) {
        const int w = TabWidth(shown[pos]);
        if (shown[pos] == index) return QRect(x, 0, w, height());
        x += w;
    }
    return {};
}

int TabRowWidget::TabAt(QPoint point) const {
    // A tab may reach under the arrows; that part belongs to them and is no hit.
    if (!TabArea().contains(point)) return -1;
    for (int i : Shown()) {
        if (TabRect(i).contains(point)) return i;
    }
    return -1;
}

void TabRowWidget::Scroll(int tabs) {
    const int shown = static_cast<int>(Shown().size());
    for (; tabs < 0 && FFirst > 0; ++tabs) --FFirst;
    // Going forward ends as soon as the last tab is wholly in view, and in any case with one tab
    // left.
    for (; tabs > 0 && FFirst + 1 < shown && EndCut(); --tabs) ++FFirst;
    UpdateArrows();
    update();
}

bool TabRowWidget::EndCut() const {
    const std::vector<int> shown = Shown();
    // QRect::right() is the last pixel inside: a tab 100 wide at 0 ends at 99 and fits an area of
    // 100, so reaching 100 already means it is cut.
    return !shown.empty() && TabRect(shown.back()).right() >= TabArea().width();
}

void TabRowWidget::MakeVisible(int index) {
    const std::vector<int> shown = Shown();
    const auto it = std::find(shown.begin(), shown.end(), index);
    if (it != shown.end()) {
        const int pos = static_cast<int>(it - shown.begin());
        // A tab scrolled out at the start becomes the first one. One cut at the end moves the
        // start forward until it fits or is itself first, so a tab wider than the area shows its
        // beginning.
        if (pos < FFirst) FFirst = pos;
        const int area = TabArea().width();
        while (FFirst < pos && TabRect(index).right() >= area) ++FFirst;
    }
    UpdateArrows();
}

void TabRowWidget::Arrange() {
    const bool overflows = Overflows();
    const int h = height();
    FLeft->setGeometry(width() - 2 * ArrowWidth, 0, ArrowWidth, h);
    FRight->setGeometry(width() - ArrowWidth, 0, ArrowWidth, h);
    FLeft->setVisible(overflows);
    FRight->setVisible(overflows);
    const std::vector<int> shown = Shown();
    // The inner max keeps the upper bound at 0 when no tab is visible, as clamp needs bounds in
    // order.
    FFirst = std::clamp(FFirst, 0, std::max(0, static_cast<int>(shown.size()) - 1));
    if (!overflows) FFirst = 0;
    // No room left empty at the end while tabs are scrolled out at the start.
    const int area = TabArea().width();
    // Four tabs of 60 in a row of 200 leave an area of 166. From FFirst 3 the last two need 120,
    // so it steps back to 2; the last three would need 180, so it stays there.
    while (FFirst > 0) {
        int rest = 0;
        for (size_t pos = static_cast<size_t>(FFirst - 1); pos < shown.size(); ++pos) rest += TabWidth(shown[pos]);
        if (rest > area) break;
        --FFirst;
    }
    MakeVisible(FCurrent);
    update();
}

void TabRowWidget::UpdateArrows() {
    FLeft->setEnabled(FFirst > 0);
    FRight->setEnabled(EndCut());
}

void TabRowWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Arrange();
}

void TabRowWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) Arrange();
}

void TabRowWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int tab = TabAt(event->position().toPoint());
    // An empty OnTabPressed would throw when called, hence the test.
    if (tab >= 0 && OnTabPressed) OnTabPressed(tab);
}

void TabRowWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect area = TabArea();
    p.setClipRect(area);
    const std::vector<int> shown = Shown();
    // The row draws the focus mark on behalf of its parent, which is the widget that holds the
    // focus.
    const bool focused = parentWidget() && parentWidget()->hasFocus();
    // The current tab last, so that its raised edges lie over its neighbours'.
    std::vector<int> order;
    for (int i : shown) {
        if (i != FCurrent) order.push_back(i);
    }
    if (FCurrent >= 0) order.push_back(FCurrent);
    for (int i : order) {
        const QRect r = TabRect(i);
        // An empty rectangle means the tab is scrolled out at the start.
        if (r.isEmpty() || r.left() >= area.right()) continue;
        QStyleOptionTab option;
        option.initFrom(this);
        option.state &= ~QStyle::State_HasFocus;
        option.shape = QTabBar::RoundedNorth;
        option.rect = r;
        option.text = FTabs[static_cast<size_t>(i)].Caption;
        const auto pos = std::find(shown.begin(), shown.end(), i) - shown.begin();
        // The first tab drawn gets the style's beginning shape even when others are scrolled out
        // before it.
        const bool first = pos == FFirst;
        const bool last = static_cast<size_t>(pos) + 1 == shown.size();
        option.position = first && last ? QStyleOptionTab::OnlyOneTab
                          : first       ? QStyleOptionTab::Beginning
                          : last        ? QStyleOptionTab::End
                                        : QStyleOptionTab::Middle;
        if (i == FCurrent) option.state |= QStyle::State_Selected;
        style()->drawControl(QStyle::CE_TabBarTab, &option, &p, this);
        if (i == FCurrent && focused) {
            QStyleOptionFocusRect mark;
            mark.initFrom(this);
            mark.rect = r.adjusted(3, 3, -3, -2);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &mark, &p, this);
        }
    }
}

}  // namespace vantrel::qt
