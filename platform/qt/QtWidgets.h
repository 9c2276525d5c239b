// The few widgets the renderer draws itself or needs hooks in: a form's window, panels, status
// bars, images, page controls (a row of tabs over a stack of pages, so that the active page shows
// even when its tab is hidden), and the item delegate that lets a list view's custom draw handlers
// colour its rows.
#pragma once

#include <QComboBox>
#include <QFrame>
#include <QListWidget>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QWidget>
#include <functional>
#include <vector>

#include "TabRow.h"

class QStackedWidget;

namespace vantrel::qt {

// A form's window. Closing, resizing and moving by the person and the window's activation are
// reported; the window itself does not close (the form decides through FormHidden).
class FormWidget : public QWidget {
public:
    FormWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}
    std::function<void()> OnCloseRequest;
    std::function<void()> OnGeometry;  // the window system moved or resized the window
    std::function<void()> OnActivated;
    // Inside another window: where its caption (the window title) is drawn; empty for none.
    void SetCaptionBar(const QRect& bar);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A form inside another window (a progress window) has a raised frame and its caption bar.
    void paintEvent(QPaintEvent* event) override;

private:
    QRect FCaptionBar;
};

// A panel: a bevelled frame with a caption.
class PanelWidget : public QFrame {
public:
    explicit PanelWidget(QWidget* parent) : QFrame(parent) {}
    void SetCaption(const QString& caption, Qt::Alignment alignment);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FCaption;
    Qt::Alignment FAlignment = Qt::AlignCenter;
};

// A status bar: sunken panels of given widths (the last one takes the rest), or one simple text.
class StatusBarWidget : public QWidget {
public:
    struct Panel {
        QString Text;
        int Width = 50;
        Qt::Alignment Alignment = Qt::AlignLeft;
    };
    explicit StatusBarWidget(QWidget* parent) : QWidget(parent) {}
    void SetPanels(std::vector<Panel> panels, bool simple, const QString& simpleText);
    const std::vector<Panel>& Panels() const { return FPanels; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Panel> FPanels;
    bool FSimple = false;
    QString FSimpleText;
};

// A picture: at the top left, centred, or stretched over the control.
class ImageWidget : public QWidget {
public:
    explicit ImageWidget(QWidget* parent) : QWidget(parent) {}
    void SetPicture(const QPixmap& pixmap, bool stretch, bool center);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap FPixmap;
    bool FStretch = false;
    bool FCenter = false;
};

// Pages under a row of tabs. Tab i belongs to page i; the stack shows whichever page is active.
class PageControlWidget : public QWidget {
public:
    explicit PageControlWidget(QWidget* parent);
    TabRowWidget* Bar() const { return FBar; }
    QStackedWidget* Stack() const { return FStack; }
    // Shows page (nullptr: none).
    void ShowPage(QWidget* page);
    // Places the bar and the stack (after tabs were added or removed).
    void Layout();
    // The pages' area as the model has it: the stack takes it, the bar the room above it.
    void SetDisplayRect(const QRect& area);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The current tab shows whether the control has the focus.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TabRowWidget* FBar;
    QStackedWidget* FStack;
    QWidget* FEmpty;
    QRect FDisplay;
};

// A combo box. A drop-down list with the focus marks it as the platform does: its text
// highlighted inside a focus rectangle.
class ComboBoxWidget : public QComboBox {
public:
    explicit ComboBoxWidget(QWidget* parent) : QComboBox(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Paints a list's rows as desktop lists do: the selection of a list without the focus in the
// inactive colour, so only the list that has the focus shows it in the strong one.
class ListItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The cell's look without the focus: its selection colours those of an inactive list.
    static void FollowFocus(QStyleOptionViewItem& option);
};

// The lists (a list view's rows, a list box's items): with the focus and no row that marks it
// (an empty list, or none current), the list marks it around its rows' area.
class ListViewTree : public QTreeWidget {
public:
    explicit ListViewTree(QWidget* parent) : QTreeWidget(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};
class ListBoxList : public QListWidget {
public:
    explicit ListBoxList(QWidget* parent) : QListWidget(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Paints list view cells; Prepare may change a cell's look (or ask for no default drawing) first.
class ListViewDelegate : public ListItemDelegate {
public:
    using ListItemDelegate::ListItemDelegate;
    std::function<bool(QStyleOptionViewItem& option, const QModelIndex& index)> Prepare;
    bool GridLines = false;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace vantrel::qt
