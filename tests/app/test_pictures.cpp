// The program's pictures: written into the bmp folder, read back by the layer's own loaders at
// the sizes the window uses, each with something drawn on it.
#include "AppTestSupport.h"
#include "Pictures.h"

using namespace vantrel::test;

namespace {

TEST(Pictures, EveryFileReadsBackAtItsSize) {
    TempDir dir;
    ASSERT_TRUE(WriteProgramPictures(dir.Path() + "bmp"));
    struct Case {
        const char* File;
        int Width;
        int Height;
    };
    const Case cases[] = {
        {"Discover.bmp", 32, 32},    {"SetIP.bmp", 32, 32},         {"Configuration.bmp", 32, 32},
        {"Upgrade.bmp", 32, 32},     {"System.bmp", 32, 32},        {"About.bmp", 32, 32},
        {"Refresh.bmp", 32, 32},     {"Wizard.bmp", 32, 32},        {"Present.bmp", 16, 16},
        {"Absent.bmp", 16, 16},      {"Device.bmp", 32, 32},        {"Logo.bmp", 87, 330},
        {"WriteConfig.ico", 32, 32}, {"WizardBanner.bmp", 496, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        TPicture picture;
        ASSERT_NO_THROW(picture.LoadFromFile(dir.Path() + "bmp/" + c.File));
        EXPECT_EQ(picture.Width(), c.Width);
        EXPECT_EQ(picture.Height(), c.Height);
        const TPixels& pixels = picture.Graphic()->Pixels();
        int opaque = 0, clear = 0;
        for (const uint32_t p : pixels.Argb) {
            opaque += (p >> 24) == 0xFF;
            clear += (p >> 24) == 0;
        }
        EXPECT_GT(opaque, static_cast<int>(pixels.Argb.size()) / 16);
        if (c.Width != 87 && c.Width != 496) {  // the logo and the wizard's banner fill their area
            EXPECT_GT(clear, 0);                // transparent around the drawing
        }
    }
}

TEST(Pictures, TheWindowTakesThemFromItsProgramFolder) {
    TempDir dir;
    ASSERT_TRUE(WriteProgramPictures(dir.Path() + "bmp"));
    Application->SetExeName(dir.Path() + "vantrelx");
    auto* window = new TMainForm(nullptr);
    const TPixels& present = window->ImageList1->Image(IconPresent);
    const TPixels& absent = window->ImageList1->Image(IconAbsent);
    EXPECT_NE(present.Argb, absent.Argb);
    EXPECT_EQ(present.At(8, 8) >> 24, 0xFFu);
    EXPECT_EQ(window->LeftImage->Picture()->Width(), 87);
    delete window;

    // Without the folder the lists keep their places, with blank pictures.
    Application->SetExeName(dir.Path() + "elsewhere/vantrelx");
    window = new TMainForm(nullptr);
    EXPECT_EQ(window->ImageList->Count(), 8);
    EXPECT_EQ(window->ImageList->Image(0).At(16, 16), 0u);
    delete window;
    Application->SetExeName("");
}

}  // namespace
