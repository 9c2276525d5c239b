// Edits: one-line edits and mask edits (QLineEdit) and memos and rich edits (QPlainTextEdit).
// The control holds the text, the caret and the selection; typed keys go to the control, and
// the widget shows what it holds.
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include "InputKeys.h"
#include "QtConvert.h"
#include "RendererCore.h"

namespace vantrel::qt {

namespace {

enum Variant { LineEdit, Memo, RichEdit };

// A line edit keeps this many pixels free on either side of its text, inside any frame.
constexpr int kLineEditMargin = 2;
// The smallest pixel size a borderless edit's font is reduced to for its text to fit.
constexpr int kSmallestFittedPixels = 8;

// Whether a line edit shows text in font whole on room pixels, wherever its cursor: the text and
// a pixel for the cursor at its end (a line edit scrolls its text only to keep the cursor in view;
// the font's overhang, which for a font with combining marks is most of a character, merely moves
// text that fits).
bool FitsLine(const QFont& font, const QString& text, int room) {
    return QFontMetrics(font).horizontalAdvance(text) + 1 <= room;
}

std::string MemoText(const QString& text) {
    std::string out;
    for (char c : L1(text)) {
        if (c == '\n')
            out += "\r\n";
        else
            out += c;
    }
    return out;
}

QString MemoDisplay(const TStrings& lines) {
    QString out;
    for (int i = 0; i < lines.Count(); ++i) {
        if (i > 0) out += QLatin1Char('\n');
        out += L1(lines.Strings(i));
    }
    return out;
}

// Whether a memo's widget shows the memo's text (a last empty line typed by the person included).
bool SameMemoText(const QString& shown, const std::string& text) {
    const std::string fromWidget = MemoText(shown);
    return fromWidget == text || fromWidget == text + "\r\n";
}

class EditBackend final : public Backend {
public:
    using Backend::Backend;

    QWidget* Create(Node& n, QWidget* parent) override {
        if (!dynamic_cast<TMemo*>(n.Control) && !dynamic_cast<TRichEdit*>(n.Control)) {
            n.Variant = LineEdit;
            auto* edit = new QLineEdit(parent);
            edit->setDragEnabled(false);
            edit->setAcceptDrops(false);
            return edit;
        }
        n.Variant = dynamic_cast<TMemo*>(n.Control) ? Memo : RichEdit;
        auto* memo = new QPlainTextEdit(parent);
        memo->setAcceptDrops(false);
        memo->setUndoRedoEnabled(false);
        if (n.Variant == RichEdit) memo->setReadOnly(true);
        n.Surface = memo->viewport();
        return memo;
    }

    void Connect(Node& n) override {
        if (n.Variant == LineEdit)
            ConnectLine(n);
        else if (n.Variant == Memo)
            ConnectMemo(n);
    }

    void Sync(Node& n, TProp property, int) override {
        switch (n.Variant) {
            case LineEdit: {
                if (property == TProp::Font) return;
                auto* edit = static_cast<TCustomEdit*>(n.Control);
                auto* q = static_cast<QLineEdit*>(n.Widget.data());
                if (property == TProp::Repaint || property == TProp::Appearance) {
                    q->setReadOnly(edit->ReadOnly());
                    q->setEchoMode(edit->PasswordChar() ? QLineEdit::Password : QLineEdit::Normal);
                    const bool borderless = edit->BorderStyle() == bsNone;
                    q->setFrame(!borderless);
                    // Without a border the text may use the whole width.
                    q->setTextMargins(borderless ? QMargins(-kLineEditMargin, 0, -kLineEditMargin, 0) : QMargins());
                }
                SyncText(n);
                break;
            }
            case Memo: {
                auto* memo = static_cast<TMemo*>(n.Control);
                auto* q = static_cast<QPlainTextEdit*>(n.Widget.data());
                n.Syncing = true;
                q->setReadOnly(memo->ReadOnly());
                q->setLineWrapMode(memo->WordWrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
                if (!SameMemoText(q->toPlainText(), memo->Text())) q->setPlainText(MemoDisplay(*memo->Lines()));
                n.Syncing = false;
                break;
            }
            default: {
                auto* q = static_cast<QPlainTextEdit*>(n.Widget.data());
                const QString text = MemoDisplay(*static_cast<TRichEdit*>(n.Control)->Lines());
                if (q->toPlainText() != text) q->setPlainText(text);
                break;
            }
        }
    }

    void SyncState(Node& n) override { Sync(n, TProp::Caption, -1); }

    void SyncGeometry(Node& n) override {
        Backend::SyncGeometry(n);
        if (n.Variant == LineEdit) SyncFont(n);
    }

    // A borderless edit whose text is wider than the edit in its font gets the font reduced until
    // the text fits (down to a readable size); the control's font stays as it is.
    void SyncFont(Node& n) override {
        if (n.Variant == LineEdit && FitFont(n)) return;
        Backend::SyncFont(n);
    }

    bool IsInput(const Node&) const override { return true; }
    bool Framed(const Node& n) const override { return n.Variant != LineEdit; }

    std::optional<bool> MouseFirst(Node&, QWidget*, QMouseEvent* e) override {
        // Middle-button paste would change the text behind the control's back.
        if (e->button() == Qt::MiddleButton) return true;
        return std::nullopt;
    }

    std::optional<bool> KeyFirst(Node& n, QKeyEvent*, const KeyPress& key) override {
        if (n.Variant == Memo) return MemoKey(n, key);
        if (n.Variant != LineEdit) return std::nullopt;
        auto* edit = static_cast<TCustomEdit*>(n.Control);
        auto* q = static_cast<QLineEdit*>(n.Widget.data());
        if (key.Ctrl && key.Key == Qt::Key_V) {
            const std::string text = L1(QApplication::clipboard()->text());
            Core.Input(edit, [edit, text] { edit->UserPaste(text); });
            return true;
        }
        if (key.Ctrl && (key.Key == Qt::Key_C || key.Key == Qt::Key_X)) {
            if (q->echoMode() == QLineEdit::Normal && q->hasSelectedText())
                QApplication::clipboard()->setText(q->selectedText());
            if (key.Key == Qt::Key_X && !edit->ReadOnly() && q->hasSelectedText()) {
                Core.Input(edit, [edit] { edit->UserKeyDown(VK_DELETE); });
            }
            return true;
        }
        if (key.Ctrl && key.Key == Qt::Key_A) {
            Core.Input(edit, [edit] { edit->SelectAll(); });
            return true;
        }
        return std::nullopt;
    }

private:
    void ConnectLine(Node& n) {
        auto* edit = static_cast<TCustomEdit*>(n.Control);
        auto* q = static_cast<QLineEdit*>(n.Widget.data());
        // The person moves the caret or selects with the mouse.
        const auto caret = [this, edit, q] {
            Node* node = Core.Find(edit);
            if (!node || node->Syncing) return;
            const int start = q->hasSelectedText() ? q->selectionStart() : q->cursorPosition();
            edit->SetSelStart(start);
            edit->SetSelLength(static_cast<int>(q->selectedText().size()));
        };
        QObject::connect(q, &QLineEdit::cursorPositionChanged, q, caret);
        QObject::connect(q, &QLineEdit::selectionChanged, q, caret);
        // Whatever reached the widget's text past the control goes back to the control's.
        QObject::connect(q, &QLineEdit::textEdited, q, [this, edit] {
            if (Node* node = Core.Find(edit)) SyncText(*node);
        });
    }

    void ConnectMemo(Node& n) {
        auto* memo = static_cast<TMemo*>(n.Control);
        auto* q = static_cast<QPlainTextEdit*>(n.Widget.data());
        QObject::connect(q, &QPlainTextEdit::textChanged, q, [this, memo, q] {
            Node* node = Core.Find(memo);
            if (!node || node->Syncing) return;
            // One line per line of the widget (a last empty line included), one change.
            TStringList lines;
            const QString text = q->toPlainText();
            if (!text.isEmpty()) {
                for (const QString& line : text.split(QLatin1Char('\n'))) lines.Add(L1(line));
            }
            bool same = lines.Count() == memo->Lines()->Count();
            for (int i = 0; same && i < lines.Count(); ++i) same = lines.Strings(i) == memo->Lines()->Strings(i);
            if (same) return;
            node->Syncing = true;
            Core.Input(memo, [memo, &lines] { memo->Lines()->Assign(lines); });
            if (Node* again = Core.Find(memo)) again->Syncing = false;
        });
    }

    // The text, the caret and the selection of a one-line edit.
    void SyncText(Node& n) {
        auto* edit = static_cast<TCustomEdit*>(n.Control);
        auto* q = static_cast<QLineEdit*>(n.Widget.data());
        const auto* masked = dynamic_cast<const TMaskEdit*>(edit);
        const QString text = L1(masked ? masked->EditText() : edit->Text());
        n.Syncing = true;
        if (q->text() != text) q->setText(text);
        const int start = std::clamp(edit->SelStart(), 0, static_cast<int>(text.size()));
        const int length = std::clamp(edit->SelLength(), 0, static_cast<int>(text.size()) - start);
        if (length > 0) {
            q->setSelection(start, length);
        } else {
            if (q->hasSelectedText()) q->deselect();
            q->setCursorPosition(start);
        }
        n.Syncing = false;
        SyncFont(n);  // a borderless edit's font fits its text
    }

    bool FitFont(Node& n) {
        auto* edit = static_cast<TCustomEdit*>(n.Control);
        auto* q = static_cast<QLineEdit*>(n.Widget.data());
        if (edit->BorderStyle() != bsNone) return false;
        const QMargins margins = q->textMargins();
        const int room = std::max(0, edit->Width()) - margins.left() - margins.right() - 2 * kLineEditMargin;
        const QString text = q->displayText();
        QFont font = ToQFont(*edit->Font());
        if (FitsLine(font, text, room)) return false;
        const int smallest = std::min(font.pixelSize(), kSmallestFittedPixels);
        while (font.pixelSize() > smallest && !FitsLine(font, text, room)) font.setPixelSize(font.pixelSize() - 1);
        q->setFont(font);
        return true;
    }

    // A memo types through its own widget (lines, wrapping, the caret) once the control has
    // seen the key.
    bool MemoKey(Node& n, const KeyPress& key) {
        auto* memo = static_cast<TMemo*>(n.Control);
        auto* q = static_cast<QPlainTextEdit*>(n.Widget.data());
        bool taken = false;
        if (key.Vk) Core.Input(memo, [memo, key, &taken] { taken = memo->UserKeyDown(key.Vk, key.Shift); });
        if (!Core.Find(memo) || !memo->AcceptsInput() || (taken && !key.Types)) return true;
        if (key.Types && key.Typed != 0x1B) {
            if (memo->ReadOnly()) return true;
            char k = key.Typed;
            if (memo->OnKeyPress) Core.Input(memo, [memo, &k] { memo->OnKeyPress(memo, k); });
            if (!Core.Find(memo) || k == 0) return true;
            const int length = static_cast<int>(q->toPlainText().size());
            if (k != '\b' && memo->MaxLength() > 0 && length >= memo->MaxLength()) return true;
            if (k == key.Typed) return Core.PassKey(key.Key);
            q->insertPlainText(QString(QChar(static_cast<unsigned char>(k))));
            return true;
        }
        if (IsNavigation(key.Key) || key.Key == Qt::Key_Delete ||
            (key.Ctrl &&
             (key.Key == Qt::Key_C || key.Key == Qt::Key_V || key.Key == Qt::Key_X || key.Key == Qt::Key_A))) {
            return Core.PassKey(key.Key);
        }
        return true;
    }
};

}  // namespace

std::unique_ptr<Backend> MakeEditBackend(RendererCore& core) { return std::make_unique<EditBackend>(core); }

}  // namespace vantrel::qt
