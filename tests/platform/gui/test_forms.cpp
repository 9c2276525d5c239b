/*
 * Drives forms, the application loop and the dialogs through the GuiTest fixture and compares the
 * outcome with what ScriptedDialogs has recorded. ShowModal and Run block until their form ends,
 * so each test first queues a script, timer or single shot that will act from inside the loop,
 * then makes the blocking call, then checks. Handlers mostly capture locals by reference, which
 * works because the blocking call keeps those locals alive. Application outlasts a single call
 * here, so some tests put back what they change on it.
 */
#include <QTimer>

#include "GuiTest.h"

using vantrel::test::GuiTest;

namespace {

class FormTest : public GuiTest {};

TEST_F(FormTest, CloseEndsAModalFormWithCancelUnlessOnCloseRefuses) {
    // The handler compares before it decrements: on the first close 1 > 0 refuses with caNone, on
    // the second 0 > 0 is false and the action stands. That gives the two entries expected in
    // seen.
    int refusals = 1;
    std::vector<TCloseAction> seen;
    Form->OnClose = [&](TObject*, TCloseAction& action) {
        seen.push_back(action);
        if (refusals-- > 0) action = caNone;
    };
    ScriptedDialogs().QueueModal([](TForm& form) {
        form.Close();  // refused
        // The timer has to survive the return of this script, so it is allocated on the heap with
        // the form as its owner. For the same reason its handler copies the pointer instead of
        // referring to this local.
        TTimer* later = new TTimer(&form);
        later->SetInterval(10);
        later->OnTimer = [&form, later](TObject*) {
            // Switched off before closing, since another tick would ask for a further close and
            // add a third entry to seen.
            later->SetEnabled(false);
            form.Close();
        };
    });
    EXPECT_EQ(Form->ShowModal(), mrCancel);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_FALSE(Form->Visible());
    EXPECT_FALSE(Form->Modal());
}

TEST_F(FormTest, AButtonsModalResultEndsTheModalFormAfterItsClick) {
    auto* ok = Add<TButton>();
    ok->SetModalResult(mrOk);
    auto* edit = Add<TEdit>();
    int clicks = 0;
    ok->OnClick = [&](TObject*) {
        ++clicks;
        // For mrNone to keep the form open, the button's mrOk must already be on the form when
        // OnClick runs; applied afterwards, it would overwrite this value and end the form on the
        // first click.
        if (edit->Text().empty()) Form->SetModalResult(mrNone);  // stays open
    };
    ScriptedDialogs().QueueModal([&](TForm&) {
        ok->UserClick();
        // The second click comes from the event loop after the script has returned, so it can only
        // happen if the form is still modal after the first one.
        QTimer::singleShot(5, [&] {
            edit->SetText("192.168.0.1");
            ok->UserClick();
        });
    });
    EXPECT_EQ(Form->ShowModal(), mrOk);
    EXPECT_EQ(clicks, 2);
}

TEST_F(FormTest, AnUnscriptedModalFormEndsAtOnceAndIsRecorded) {
    Form->SetName("AboutForm");
    bool shown = false;
    Form->OnShow = [&](TObject*) { shown = true; };
    // With no script queued the call must return by itself with mrCancel instead of waiting, yet
    // it still goes through OnShow and records the form under its Name.
    EXPECT_EQ(Form->ShowModal(), mrCancel);
    EXPECT_TRUE(shown);
    EXPECT_EQ(ScriptedDialogs().ModalForms(), (std::vector<std::string>{"AboutForm"}));
}

TEST_F(FormTest, TimersAndPostedCallsRunInsideTheModalLoop) {
    int ticks = 0;
    TTimer timer(nullptr);
    timer.SetInterval(5);
    timer.OnTimer = [&](TObject*) {
        if (++ticks == 3) Form->SetModalResult(mrYes);
    };
    // The empty script matters: without one the form would count as unscripted and end at once,
    // before the third tick.
    ScriptedDialogs().QueueModal([](TForm&) {});
    EXPECT_EQ(Form->ShowModal(), mrYes);
    EXPECT_EQ(ticks, 3);
}

TEST_F(FormTest, AnExceptionEscapingAHandlerIsShownAndTheProgramGoesOn) {
    Application->Title = "Vantrel";
    auto* button = Add<TButton>();
    button->OnClick = [](TObject*) { throw Exception("Wrong mapping of CBox11gWepKeyLen!"); };
    button->UserClick();

    TTimer timer(nullptr);
    timer.SetInterval(1);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) {
        ++ticks;
        // This has to come before the throw, which leaves the handler. A 1 ms timer left running
        // would tick again during the 50 ms pump and add more messages.
        timer.SetEnabled(false);
        throw EConvertError("'x' is not a valid integer value");
    };
    // A message without a special handler must add nothing to the record, which is why three
    // messages are expected below and not four.
    Form->PostMessage(WM_APP);
    struct Throwing : TForm {
        Throwing() : TForm(nullptr) {}
        // Throws a standard exception, not the library's own Exception, so the text shown must
        // also be taken from that kind.
        void Dispatch(TMessage&) override { throw std::runtime_error("posted"); }
    };
    auto* throwing = new Throwing;
    throwing->PostMessage(WM_APP);
    // Nothing posted or timed has run until this pump. The throwing form is freed only afterwards,
    // because its posted message still needs it.
    Application->PumpFor(50);
    throwing->Free();

    const auto& messages = ScriptedDialogs().Messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].Text, "Wrong mapping of CBox11gWepKeyLen!");
    EXPECT_EQ(messages[0].Caption, "Vantrel");
    // The mask keeps just the button bits, so the icon flags may change without breaking the test.
    EXPECT_EQ(messages[0].Flags & MB_TYPEMASK, MB_OK);
    // The posted message is expected before the timer's, although the timer was set up first.
    EXPECT_EQ(messages[1].Text, "posted");
    EXPECT_EQ(messages[2].Text, "'x' is not a valid integer value");
    EXPECT_EQ(ticks, 1);
}

TEST_F(FormTest, AnExceptionEscapingASocketHandlerIsShownAndTheSocketStaysServed) {
    const vantrel::test::SocketPair pair;
    int reads = 0;
    TSocketNotifier notifier(pair.Readable(), [&] {
        // The data is drained before the throw; otherwise the socket would stay readable and the
        // handler would fire again for the same byte.
        reads += pair.Drain();
        throw Exception("(KsQUMP) Bad packet!");
    });
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(pair.Send());
        // Waits at most 100 times 10 ms, and stops as soon as this round's message is recorded.
        // Round 2 passes only if the notifier still works after the exception of round 1.
        for (int i = 0; i < 100 && ScriptedDialogs().Messages().size() < static_cast<size_t>(round); ++i) {
            Application->WaitMessage(10);
        }
        EXPECT_EQ(reads, round);
    }
    EXPECT_EQ(Texts(), (std::vector<std::string>{"(KsQUMP) Bad packet!", "(KsQUMP) Bad packet!"}));
}

TEST_F(FormTest, MessageBoxesAreRecordedAndAnsweredAsQueued) {
    auto& dialogs = ScriptedDialogs();
    dialogs.QueueReply(IDCANCEL);
    EXPECT_EQ(MessageBox(Form, "Are you sure delete the AP?", "Warning", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBox(Form, "again", "Warning", MB_OKCANCEL), IDOK);  // default: first button
    // No reply is left in the queue, so the default button answers; MB_DEFBUTTON2 makes that the
    // second of Yes and No.
    EXPECT_EQ(MessageBox(nullptr, "q", "Q", MB_YESNO | MB_DEFBUTTON2), IDNO);
    Application->Title = "Vantrel";
    ShowMessage("No device selected!");
    ASSERT_EQ(dialogs.Messages().size(), 4u);
    EXPECT_EQ(dialogs.Messages()[0].Owner, Form);
    EXPECT_EQ(dialogs.Messages()[3].Caption, "Vantrel");
    EXPECT_EQ(dialogs.LastText(), "No device selected!");
}

TEST_F(FormTest, FileDialogsGoThroughTheService) {
    auto* open = new TOpenDialog(Form);
    open->SetTitle("Select firmware image file");
    open->SetFilter(".tfp|*.tfp|*.*|*.*");
    EXPECT_FALSE(open->Execute());  // nothing queued: cancelled
    ScriptedDialogs().QueueFile("/tmp/image.tfp");
    EXPECT_TRUE(open->Execute());
    EXPECT_EQ(open->FileName(), "/tmp/image.tfp");

    auto* save = new TSaveDialog(Form);
    save->SetDefaultExt("dcf");
    ScriptedDialogs().QueueFile("/tmp/config");
    // The queued path has no extension, so DefaultExt, given without its dot, is appended:
    // "/tmp/config" becomes "/tmp/config.dcf".
    EXPECT_TRUE(save->Execute());
    EXPECT_EQ(save->FileName(), "/tmp/config.dcf");
    // The cancelled Execute is recorded too: two open dialogs, then the save dialog at index 2.
    ASSERT_EQ(ScriptedDialogs().FileDialogs().size(), 3u);
    EXPECT_EQ(ScriptedDialogs().FileDialogs()[0].Filter, ".tfp|*.tfp|*.*|*.*");
    EXPECT_TRUE(ScriptedDialogs().FileDialogs()[2].Save);
}

TEST_F(FormTest, ApplicationFormsAreFreedInReverseOrderOfCreation) {
    std::vector<std::string> order;
    struct Named : TForm {
        std::vector<std::string>* Order;
        explicit Named(TComponent* owner) : TForm(owner), Order(nullptr) {}
    };
    TApplication app(nullptr);  // a second application object, only for its forms
    Named* first = nullptr;
    Named* second = nullptr;
    first = new Named(&app);
    second = new Named(&app);
    first->OnDestroy = [&](TObject*) { order.push_back("first"); };
    second->OnDestroy = [&](TObject*) { order.push_back("second"); };
    // The forms belong to app, so this frees both; first and second dangle from here on.
    app.DestroyComponents();
    EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
}

class MainForm : public TForm {
public:
    explicit MainForm(TComponent* owner) : TForm(owner) {
        // Set in the constructor so that the handler is already in place when CreateForm fires
        // OnCreate.
        OnCreate = [this](TObject*) { Created = true; };
    }
    bool Created = false;
};

TEST_F(FormTest, CreateFormRunsOnCreateAndRunEndsWhenTheMainFormCloses) {
    MainForm* main = nullptr;
    // The fixture's main form is set aside, so that CreateForm finds no main form and makes the
    // new one it. It is put back at the end.
    TForm* saved = Application->MainForm();
    Application->SetMainForm(nullptr);
    CreateForm(main);
    EXPECT_TRUE(main->Created);
    EXPECT_EQ(Application->MainForm(), main);
    QTimer::singleShot(10, [main] { main->UserClose(); });
    Application->Run();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(main->Visible());
    // Closing the main form ends Run and hides the form but does not free it, so the test does.
    main->Free();
    Application->SetMainForm(saved);
}

TEST_F(FormTest, AnExceptionInOnCreateIsShownAndTheFormStillOpens) {
    auto* form = new TForm(nullptr);
    form->OnCreate = [](TObject*) { throw Exception("Init failed"); };
    // OnCreate was assigned after construction, so it can fire no earlier than this call.
    form->Show();
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(ScriptedDialogs().LastText(), "Init failed");
    form->Free();
}

TEST_F(FormTest, PositionCentresTheForm) {
    Form->SetBorderStyle(bsSingle);
    Form->SetClientWidth(358);
    Form->SetClientHeight(66);
    EXPECT_EQ(Form->ClientWidth(), 358);
    EXPECT_EQ(Form->Width(), 358 + Form->FrameWidth());
    Form->SetPosition(poScreenCenter);
    Form->Show();
    EXPECT_EQ(Form->Left(), (1024 - Form->Width()) / 2);
    EXPECT_EQ(Form->Top(), (768 - Form->Height()) / 2);

    auto* child = new TForm(nullptr);
    child->SetPosition(poOwnerFormCenter);
    child->SetBounds(0, 0, 100, 50);
    auto* owned = new TForm(Form);
    owned->SetPosition(poOwnerFormCenter);
    owned->SetBounds(0, 0, 100, 50);
    owned->Show();
    // Centred on its owner: the owner's left edge plus half the difference of the widths. The
    // owner also frees it, hence no Free here.
    EXPECT_EQ(owned->Left(), Form->Left() + (Form->Width() - 100) / 2);
    child->Free();
}

TEST_F(FormTest, BeepsAreCounted) {
    // The count keeps running across calls, so the test compares the difference and not the total.
    const int before = Application->BeepCount();
    std::vector<unsigned> heard;
    Application->OnBeep = [&](unsigned f, unsigned ms) { heard.push_back(f + ms); };
    Beep(1000, 200);
    Beep(1000, 200);
    // The handler refers to the local vector, so it must be removed before the test returns.
    Application->OnBeep = nullptr;
    EXPECT_EQ(Application->BeepCount() - before, 2);
    EXPECT_EQ(heard, (std::vector<unsigned>{1200, 1200}));
}

TEST_F(FormTest, ReleaseFreesTheFormLater) {
    auto* form = new TForm(nullptr);
    bool destroyed = false;
    form->OnDestroy = [&](TObject*) { destroyed = true; };
    // Release only schedules the destruction; the form lives until messages are processed, which
    // lets a form release itself from one of its own handlers.
    form->Release();
    EXPECT_FALSE(destroyed);
    Application->ProcessMessages();
    EXPECT_TRUE(destroyed);
}

TEST_F(FormTest, AnAutoSizedFormFitsItsContents) {
    auto* form = new TForm(nullptr);
    form->SetBorderStyle(bsDialog);
    auto* a = new TEdit(form);
    a->SetParent(form);
    a->SetBounds(8, 12, 100, 21);
    auto* b = new TButton(form);
    b->SetParent(form);
    b->SetBounds(120, 40, 75, 25);
    auto* status = new TStatusBar(form);  // aligned: it follows the form
    status->SetParent(form);
    status->SetAlign(alBottom);
    form->SetAutoSize(true);
    // The rightmost edge is the button's, 120 + 75 = 195, and the left margin of 8 is repeated on
    // the right. Downwards it is 40 + 25 = 65 plus the top margin of 12. The aligned status bar is
    // left out of both.
    EXPECT_EQ(form->ClientWidth(), 195 + 8);
    EXPECT_EQ(form->ClientHeight(), 65 + 12);
    EXPECT_EQ(form->Width(), form->ClientWidth() + form->FrameWidth());

    b->SetLeft(200);  // moved, hidden, added: the form follows
    EXPECT_EQ(form->ClientWidth(), 275 + 8);
    b->Hide();
    // With the button hidden the edit alone counts: 8 + 100 = 108 and 12 + 21 = 33.
    EXPECT_EQ(form->ClientWidth(), 108 + 8);
    EXPECT_EQ(form->ClientHeight(), 33 + 12);
    auto* c = new TLabel(form);
    c->SetParent(form);
    c->SetBounds(8, 300, 40, 13);
    EXPECT_EQ(form->ClientHeight(), 313 + 12);
    EXPECT_EQ(status->Top() + status->Height(), form->ClientHeight());

    form->SetAutoSize(false);  // without it the size stays as set
    c->SetTop(0);
    EXPECT_EQ(form->ClientHeight(), 313 + 12);
    form->Free();
}

}  // namespace
