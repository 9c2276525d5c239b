/*
 * Paints and lays out the widgets behind forms, panels, status bars, images, page controls, combo
 * boxes and lists. Setters store values and ask for a repaint or a new layout, and the paint
 * events draw from what is stored. Window events of a form go out through callbacks, which may be
 * unset. A page control places its tab row and page stack in Layout, which must run again when the
 * tabs, the size or the display area change. The list delegates share FollowFocus, so a selection
 * looks the same in each when its list lacks the focus.
 */
#include "QtWidgets.h"

#include <qdrawutil.h>

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

namespace vantrel::qt {

// Ignoring the event keeps Qt from closing the window; what becomes of it is left to the callback.
void FormWidget::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (OnCloseRequest) OnCloseRequest();
}

void FormWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Qt marks events from the window system as spontaneous. A resize that Qt sends for a call in
    // the program is not, so it is not reported back as if the person had made it.
    if (event->spontaneous() && isWindow() && OnGeometry) OnGeometry();
}

void FormWidget::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (event->spontaneous() && isWindow() && OnGeometry) OnGeometry();
}

void FormWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // An embedded form paints its title itself, so a new title needs a repaint.
    if (event->type() == QEvent::WindowTitleChange && !isWindow()) update();
    // Qt sends this event on losing activation too; only the gain is reported.
    if (event->type() == QEvent::ActivationChange && isWindow() && isActiveWindow() && OnActivated) OnActivated();
}

void FormWidget::SetCaptionBar(const QRect& bar) {
    if (FCaptionBar == bar) return;
    FCaptionBar = bar;
    update();
}

void FormWidget::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // A real window gets its frame and title bar from the window system; an embedded form draws
    // both below.
    if (isWindow()) return;
    QPainter p(this);
    qDrawWinPanel(&p, rect(), palette(), false);
    if (FCaptionBar.isEmpty()) return;
    p.fillRect(FCaptionBar, palette().color(QPalette::Active, QPalette::Highlight));
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(palette().color(QPalette::Active, QPalette::HighlightedText));
    p.drawText(FCaptionBar.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, windowTitle());
}

void PanelWidget::SetCaption(const QString& caption, Qt::Alignment alignment) {
    if (caption == FCaption && alignment == FAlignment) return;
    FCaption = caption;
    FAlignment = alignment;
    update();
}

void PanelWidget::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (FCaption.isEmpty()) return;
    QPainter p(this);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    // The alignment stored is the horizontal part only, since the vertical centring is added here.
    p.drawText(contentsRect().adjusted(2, 0, -2, 0),
               static_cast<int>(FAlignment | Qt::AlignVCenter) | Qt::TextSingleLine, FCaption);
}

void StatusBarWidget::SetPanels(std::vector<Panel> panels, bool simple, const QString& simpleText) {
    FPanels = std::move(panels);
    FSimple = simple;
    FSimpleText = simpleText;
    update();
}

void StatusBarWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::WindowText));
    const int h = height();
    const auto cell = [&](const QRect& r, const QString& text, Qt::Alignment alignment) {
        qDrawShadePanel(&p, r, palette(), true, 1);
        p.drawText(r.adjusted(3, 1, -3, -1), static_cast<int>(alignment | Qt::AlignVCenter) | Qt::TextSingleLine, text);
    };
    if (FSimple) {
        cell(QRect(0, 2, width(), h - 2), FSimpleText, Qt::AlignLeft);
        return;
    }
    int x = 0;
    for (size_t i = 0; i < FPanels.size(); ++i) {
        const bool last = i + 1 == FPanels.size();
        // The last panel takes the rest of the bar: with widths 100 and 50 in a bar of 400, the
        // second starts at 100 and gets max(50, 300) = 300. Each cell is drawn 2 pixels narrower,
        // which leaves the gap between panels.
        const int w = last ? std::max(FPanels[i].Width, width() - x) : FPanels[i].Width;
        cell(QRect(x, 2, w - 2, h - 2), FPanels[i].Text, FPanels[i].Alignment);
        x += w;
    }
}

void ImageWidget::SetPicture(const QPixmap& pixmap, bool stretch, bool center) {
    FPixmap = pixmap;
    FStretch = stretch;
    FCenter = center;
    update();
}

void ImageWidget::paintEvent(QPaintEvent*) {
    if (FPixmap.isNull()) return;
    QPainter p(this);
    if (FStretch) {
        p.drawPixmap(rect(), FPixmap);
    } else if (FCenter) {
        // A picture larger than the widget gets a negative offset, so it is cut evenly on both
        // sides.
        p.drawPixmap((width() - FPixmap.width()) / 2, (height() - FPixmap.height()) / 2, FPixmap);
    } else {
        p.drawPixmap(0, 0, FPixmap);
    }
}

PageControlWidget::PageControlWidget(QWidget* parent)
    : QWidget(parent), FBar(new TabRowWidget(this)), FStack(new QStackedWidget(this)), FEmpty(new QWidget(FStack)) {
    // The blank page goes in first and stays, so the stack has something to show before there are
    // pages or when none is active.
    FStack->addWidget(FEmpty);
    Layout();
}

void PageControlWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    FBar->update();
}

void PageControlWidget::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    FBar->update();
}

// A null page, or one not yet added to the stack, shows the blank page instead of leaving the
// previous one up.
void PageControlWidget::ShowPage(QWidget* page) {
    FStack->setCurrentWidget(page && FStack->indexOf(page) >= 0 ? page : FEmpty);
}

void PageControlWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout();
}

void PageControlWidget::SetDisplayRect(const QRect& area) {
    if (FDisplay == area) return;
    FDisplay = area;
    Layout();
}

// Places the tab row and the stack, either around the display area the model gave or, until that
// is valid, by the font height. SetDisplayRect skips an unchanged area, so whoever changes the
// tabs must call this directly.
void PageControlWidget::Layout() {
    const bool tabs = FBar->HasVisibleTabs();
    FBar->setVisible(tabs);
    if (FDisplay.isValid()) {
        // The pages sit where the model put them, so what it aligns in them fits.
        FBar->setGeometry(FDisplay.left() - 2, 0, FDisplay.width() + 4, tabs ? FDisplay.top() - 2 : 0);
        FStack->setGeometry(FDisplay);
        return;
    }
    // With a font height of 13 and a size of 400 by 300, the row is 21 high and the stack sits at
    // (2, 23), 396 by 275, which leaves 2 pixels for the frame at the sides and bottom. The lower
    // bound of 0 covers widgets smaller than the frame.
    const int barHeight = tabs ? fontMetrics().height() + 8 : 0;
    FBar->setGeometry(2, 0, std::max(0, width() - 4), barHeight);
    // The pages sit inside the frame drawn around them.
    FStack->setGeometry(2, barHeight + 2, std::max(0, width() - 4), std::max(0, height() - barHeight - 4));
}

void PageControlWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    // The frame starts right under the row, or at the top when the row is hidden.
    const int barHeight = FBar->isVisibleTo(this) ? FBar->height() : 0;
    option.rect = QRect(0, barHeight, width(), height() - barHeight);
    option.tabBarSize = FBar->size();
    option.shape = QTabBar::RoundedNorth;
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &p, this);
}

// A focused drop-down list is drawn piece by piece, as its field must be filled after the control
// and before the label: any other order would hide the highlight or the text. Editable boxes and
// those without the focus keep Qt's own painting.
void ComboBoxWidget::paintEvent(QPaintEvent* event) {
    if (isEditable() || !hasFocus()) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter p(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    p.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    p.fillRect(field, palette().brush(QPalette::Active, QPalette::Highlight));
    const QColor text = palette().color(QPalette::Active, QPalette::HighlightedText);
    // Styles differ in which role, or the painter's pen, they take the label's colour from, so all
    // of them are set.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        option.palette.setColor(role, text);
    p.setPen(text);
    p.drawControl(QStyle::CE_ComboBoxLabel, option);
    // The highlighted field is the mark; a style's filled focus frame would dim it.
    QStyleOptionFocusRect mark;
    mark.initFrom(this);
    mark.state &= ~QStyle::State_KeyboardFocusChange;
    mark.rect = field;
    mark.backgroundColor = palette().color(QPalette::Active, QPalette::Highlight);
    p.drawPrimitive(QStyle::PE_FrameFocusRect, mark);
}

// Recolours a selected row in place while its list lacks the focus; other rows, and options
// without a widget, stay as they are. With equal highlights, a button face of 240 grey becomes
// about 208.
void ListItemDelegate::FollowFocus(QStyleOptionViewItem& option) {
    if (!(option.state & QStyle::State_Selected) || !option.widget || option.widget->hasFocus()) return;
    const QPalette& palette = option.palette;
    QColor face = palette.color(QPalette::Inactive, QPalette::Highlight);
    // A style whose inactive selection is its active one: the button face, a shade darker, as
    // desktop lists show a selection without the focus.
    if (face == palette.color(QPalette::Active, QPalette::Highlight))
        face = palette.color(QPalette::Button).darker(115);
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    // Both groups get the same colours, so the row looks alike whether or not the window is
    // active.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        option.palette.setColor(group, QPalette::Highlight, face);
        option.palette.setColor(group, QPalette::HighlightedText, text);
    }
}

void ListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    FollowFocus(opt);
    QStyledItemDelegate::paint(painter, opt, index);
}

namespace {
// The focus mark of a list whose rows show none: around the area of its rows.
void MarkListFocus(QAbstractItemView* view) {
    if (!view->hasFocus()) return;
    const QModelIndex current = view->currentIndex();
    // A current row in sight is left to show the focus itself; the frame is for an empty list, no
    // current row or one scrolled out of view.
    if (current.isValid() && view->visualRect(current).intersects(view->viewport()->rect())) return;
    QPainter p(view->viewport());
    QStyleOptionFocusRect mark;
    mark.initFrom(view->viewport());
    mark.rect = view->viewport()->rect().adjusted(1, 1, -1, -1);
    // Some styles draw a focus frame only after a keyboard focus change, so that state is set for
    // focus gained by mouse as well.
    mark.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
    mark.backgroundColor = view->palette().color(QPalette::Base);
    view->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &mark, &p, view);
}
}  // namespace

void ListViewTree::paintEvent(QPaintEvent* event) {
    QTreeWidget::paintEvent(event);
    // The mark comes after the rows so that they do not cover it, and once the base class has
    // finished painting on the same viewport.
    MarkListFocus(this);
}

void ListBoxList::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    MarkListFocus(this);
}

void ListViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    bool drawDefault = true;
    // Prepare sees the option already filled from the model and may alter it; its result tells
    // whether the cell's content is still to be drawn.
    if (Prepare) drawDefault = Prepare(opt, index);
    // Runs after Prepare, so the selection colours without the focus win over highlight colours
    // set there.
    FollowFocus(opt);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    if (drawDefault) {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    } else {
        // The handler took over the cell: only its background is ours to draw.
        opt.text.clear();
        opt.icon = QIcon();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    }
    if (GridLines) {
        painter->save();
        painter->setPen(opt.palette.color(QPalette::Mid));
        // Each cell draws only its bottom and right edges, so neighbours share one line instead of
        // doubling it.
        painter->drawLine(opt.rect.bottomLeft(), opt.rect.bottomRight());
        painter->drawLine(opt.rect.topRight(), opt.rect.bottomRight());
        painter->restore();
    }
}

}  // namespace vantrel::qt
