// Message boxes and file dialogs of the renderer's dialog service: real Qt dialogs, answered here
// as a person would.
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "QtDialogs.h"
#include "RendererTest.h"

using vantrel::test::RendererTest;
using vantrel::test::TempDir;

namespace {

class DialogTest : public RendererTest {
protected:
    template <class D>
    static D* Active() {
        // The cast gives null when no modal window is up or when it is of another class, so a
        // caller can assert on the result.
        return qobject_cast<D*>(QApplication::activeModalWidget());
    }

    // Types a name into a shown file dialog's name field, as a person does. (selectFile leaves
    // the field alone once it has the focus, which it may or may not have yet when this runs.)
    static void TypeName(QFileDialog* box, const QString& name) {
        auto* field = box->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(field, nullptr);
        field->setText(name);
    }
};

TEST_F(DialogTest, MessageBoxesShowTheirButtonsAndAnswerWithThePressedOne) {
    using B = QMessageBox::StandardButton;
    struct Case {
        unsigned flags;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon;
        B preselected;
        B press;
        int reply;
    };
    // MB_DEFBUTTON2 preselects the second button of the row: No among Yes, No and Cancel, and
    // Cancel after Retry. Without it the first is preselected. From the second case on, the
    // pressed button differs from the preselected one, so a reply taken from the default would
    // fail.
    const std::vector<Case> cases = {
        {MB_OK | MB_ICONINFORMATION, B::Ok, QMessageBox::Information, B::Ok, B::Ok, IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, B::Ok | B::Cancel, QMessageBox::Question, B::Ok, B::Cancel, IDCANCEL},
        {MB_YESNO | MB_ICONWARNING, B::Yes | B::No, QMessageBox::Warning, B::Yes, B::No, IDNO},
        {MB_YESNOCANCEL | MB_ICONERROR | MB_DEFBUTTON2, B::Yes | B::No | B::Cancel, QMessageBox::Critical, B::No,
         B::Yes, IDYES},
        {MB_ABORTRETRYIGNORE, B::Abort | B::Retry | B::Ignore, QMessageBox::NoIcon, B::Abort, B::Ignore, IDIGNORE},
        {MB_RETRYCANCEL | MB_DEFBUTTON2, B::Retry | B::Cancel, QMessageBox::NoIcon, B::Cancel, B::Retry, IDRETRY},
    };
    for (const Case& c : cases) {
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        B preselected = B::NoButton;
        QString title;
        QString text;
        // This only arms a timer. The action runs inside the loop of the MessageBox call below,
        // which is why it comes first and may capture the locals by reference.
        WhenModal([&] {
            QMessageBox* box = Active<QMessageBox>();
            ASSERT_NE(box, nullptr);
            buttons = box->standardButtons();
            icon = box->icon();
            // defaultButton gives a push button; standardButton turns it back into the enum value
            // that the case lists.
            preselected = box->standardButton(box->defaultButton());
            title = box->windowTitle();
            text = box->text();
            QTest::mouseClick(box->button(c.press), Qt::LeftButton);
        });
        EXPECT_EQ(MessageBox(nullptr, "Write to 3 devices? \xBB", "Apply", c.flags), c.reply) << c.flags;
        EXPECT_EQ(buttons, c.buttons) << c.flags;
        EXPECT_EQ(icon, c.icon) << c.flags;
        EXPECT_EQ(preselected, c.preselected) << c.flags;
        EXPECT_EQ(title, "Apply");
        // The byte BB given above is the closing angle quote in Latin-1, so the renderer has to
        // convert the text rather than take it for UTF-8.
        EXPECT_EQ(text, QString::fromUtf8("Write to 3 devices? »"));
    }
}

TEST_F(DialogTest, EscapeAnswersCancelAndTheBoxBelongsToTheOwnersWindow) {
    auto* edit = Add<TEdit>();
    QWidget* window = ShowForm();
    QWidget* parent = nullptr;
    WhenModal([&] {
        QMessageBox* box = Active<QMessageBox>();
        ASSERT_NE(box, nullptr);
        parent = box->parentWidget();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(MessageBox(edit, "Discard changes?", "Editor", MB_OKCANCEL), IDCANCEL);
    // The owner passed is an edit, not a window; the box is attached to the window of the form
    // that holds the edit.
    EXPECT_EQ(parent, window);
}

TEST_F(DialogTest, OpenAndSaveDialogsGiveTheChosenFile) {
    TempDir dir;
    dir.Write("device.cfg", "x");
    dir.Write("notes.txt", "y");
    TOpenDialog open(nullptr);
    open.SetTitle("Load configuration");
    open.SetFilter("Configuration (*.cfg)|*.cfg|All files|*.*");
    open.SetInitialDir(dir.Path());
    // Filter indexes count from 1, so 2 preselects the "All files" entry.
    open.SetFilterIndex(2);
    QStringList filters;
    QString selectedFilter;
    QString title;
    WhenModal([&] {
        auto* box = Active<QFileDialog>();
        ASSERT_NE(box, nullptr);
        filters = box->nameFilters();
        selectedFilter = box->selectedNameFilter();
        title = box->windowTitle();
        // Picking another filter before accepting shows that the choice comes back: FilterIndex
        // goes from 2 to 1.
        box->selectNameFilter(filters.front());
        TypeName(box, "device.cfg");
        // accept is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(box)->accept();  // as the dialog's own button does
    });
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName(), dir.File("device.cfg"));
    EXPECT_EQ(open.FilterIndex(), 1);
    // The first description already names its pattern and stays as it is; the second gets its
    // pattern added in brackets.
    EXPECT_EQ(filters, (QStringList{"Configuration (*.cfg)", "All files (*.*)"}));
    EXPECT_EQ(selectedFilter, "All files (*.*)");
    EXPECT_EQ(title, "Load configuration");

    WhenModal([&] { Active<QFileDialog>()->reject(); });
    EXPECT_FALSE(open.Execute());
    // A cancelled dialog leaves the name chosen earlier in place.
    EXPECT_EQ(open.FileName(), dir.File("device.cfg"));

    TSaveDialog save(nullptr);
    save.SetInitialDir(dir.Path());
    save.SetDefaultExt("cfg");
    WhenModal([&] {
        auto* box = Active<QFileDialog>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->acceptMode(), QFileDialog::AcceptSave);
        TypeName(box, "backup");
        static_cast<QDialog*>(box)->accept();  // as the dialog's own button does
    });
    ASSERT_TRUE(save.Execute());
    // The typed name has no extension, so the default one is added: backup becomes backup.cfg.
    EXPECT_EQ(save.FileName(), dir.File("backup.cfg"));
}

// Descriptions and patterns alternate between the bars. A bracketed pattern list in the
// description is replaced, not doubled, and semicolons become blanks: "*.bmp;*.jpg" turns into
// "(*.bmp *.jpg)". An empty filter gives an empty list, and a description without a pattern gets
// empty brackets.
TEST(NameFilters, DialogFiltersBecomeQtNameFilters) {
    const std::vector<std::pair<std::string, QStringList>> cases = {
        {"", {}},
        {"Text|*.txt", {"Text (*.txt)"}},
        {"Pictures (*.bmp;*.jpg)|*.bmp;*.jpg|All|*.*", {"Pictures (*.bmp *.jpg)", "All (*.*)"}},
        {"Odd|", {"Odd ()"}},
    };
    for (const auto& [filter, expected] : cases) EXPECT_EQ(vantrel::qt::NameFilters(filter), expected) << filter;
}

}  // namespace
