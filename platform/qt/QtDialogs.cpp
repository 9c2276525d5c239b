#include "QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <map>

#include "QtConvert.h"
#include "RendererCore.h"

namespace vantrel::qt {

namespace {

// A message box as wide as its title needs beside the window's icon and close button (the window
// system cuts a title that does not fit, and the box is no wider than its text otherwise).
class MessageBoxWindow : public QMessageBox {
public:
    explicit MessageBoxWindow(QWidget* parent) : QMessageBox(parent) {
        // Only a close button: a message box is not minimised or maximised.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);
    }

    // The width the title needs: its text in the title bar's (bold) font, with room for the
    // window's icon, its close button and the bar's margins.
    int TitleWidth() const {
        QFont font = QApplication::font("QMdiSubWindowTitleBar");
        font.setBold(true);
        const int bar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
        return QFontMetrics(font).horizontalAdvance(windowTitle()) + 4 * bar;
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (width() < TitleWidth()) setFixedWidth(TitleWidth());
    }
};

QMessageBox::StandardButton StandardButton(int reply) {
    switch (reply) {
        case IDCANCEL:
            return QMessageBox::Cancel;
        case IDABORT:
            return QMessageBox::Abort;
        case IDRETRY:
            return QMessageBox::Retry;
        case IDIGNORE:
            return QMessageBox::Ignore;
        case IDYES:
            return QMessageBox::Yes;
        case IDNO:
            return QMessageBox::No;
        default:
            return QMessageBox::Ok;
    }
}

QMessageBox::Icon BoxIcon(unsigned flags) {
    switch (flags & MB_ICONMASK) {
        case MB_ICONHAND:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONASTERISK:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

}  // namespace

int QtDialogs::MessageBox(const TMessageBoxRequest& request) {
    // On the heap: the owner window may go away while the box is open.
    QPointer<QMessageBox> box = new MessageBoxWindow(FCore->DialogParent(request.Owner));
    box->setWindowTitle(L1(request.Caption));
    box->setTextFormat(Qt::PlainText);
    box->setText(L1(request.Text));
    box->setIcon(BoxIcon(request.Flags));
    std::map<QAbstractButton*, int> replies;
    const std::vector<int> buttons = MessageBoxButtons(request.Flags);
    const int defaultReply = MessageBoxDefaultReply(request.Flags);
    QPushButton* escape = nullptr;
    for (int reply : buttons) {
        QPushButton* button = box->addButton(StandardButton(reply));
        replies[button] = reply;
        if (reply == defaultReply) box->setDefaultButton(button);
        if (reply == IDCANCEL || buttons.size() == 1) escape = button;
    }
    // Without a Cancel button (Yes/No, Abort/Retry/Ignore) the box takes an answer.
    box->setEscapeButton(escape);
    box->exec();
    int result = escape ? replies[escape] : defaultReply;
    if (box) {
        if (QAbstractButton* clicked = box->clickedButton(); clicked && replies.count(clicked))
            result = replies[clicked];
        delete box.data();
    }
    // The focus goes back, visibly, where the form holds it (the field whose value the box refused):
    // the window the box belonged to is active again and its focused control has the keys.
    if (Application && Application->ActiveForm()) {
        if (QWidget* window = FCore->Widget(Application->ActiveForm())) window->activateWindow();
        FCore->ApplyFocus(Application->ActiveForm()->ActiveControl());
    }
    return result;
}

QStringList NameFilters(const std::string& filter) {
    QStringList out;
    std::vector<std::string> parts;
    std::string part;
    for (char c : filter) {
        if (c == '|') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        QString description = L1(parts[i]).trimmed();
        QString patterns = L1(parts[i + 1]).trimmed();
        // A description that shows its patterns already keeps them out of the suffix Qt reads.
        const QString shown = "(" + patterns + ")";
        if (description.endsWith(shown)) description = description.left(description.size() - shown.size()).trimmed();
        patterns.replace(';', ' ');
        out << description + " (" + patterns + ")";
    }
    return out;
}

bool QtDialogs::ExecuteFileDialog(TOpenDialog& dialog, bool save) {
    QPointer<QFileDialog> box = new QFileDialog(FCore->DialogParent(nullptr), L1(dialog.Title()));
    box->setOption(QFileDialog::DontUseNativeDialog);
    box->setOption(QFileDialog::DontConfirmOverwrite);
    box->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    box->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = NameFilters(dialog.Filter());
    if (!filters.isEmpty()) {
        box->setNameFilters(filters);
        const int index = dialog.FilterIndex() - 1;
        if (index >= 0 && index < filters.size()) box->selectNameFilter(filters[index]);
    }
    const std::string& name = dialog.FileName();
    if (!dialog.InitialDir().empty())
        box->setDirectory(L1(dialog.InitialDir()));
    else if (!ExtractFilePath(name).empty())
        box->setDirectory(L1(ExtractFilePath(name)));
    if (!name.empty()) box->selectFile(L1(ExtractFileName(name)));
    const bool accepted = box->exec() == QDialog::Accepted && box && !box->selectedFiles().isEmpty();
    if (accepted) {
        dialog.SetFileName(L1(box->selectedFiles().front()));
        const int chosen = filters.indexOf(box->selectedNameFilter());
        if (chosen >= 0) dialog.SetFilterIndex(chosen + 1);
    }
    delete box.data();
    return accepted;
}

}  // namespace vantrel::qt
