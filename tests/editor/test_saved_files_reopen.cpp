// Every file an editor saves opens again in it, and to the same configuration: a configuration read
// from any simulated device (each country, text coding, cipher and multi-SSID page, the other
// generation's, one with an empty accounting port or accounting setting), saved, opened and saved
// again gives the same text; so it does after edits on every page.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "ApStore.h"
#include "BothEditors.h"
#include "KsEditConstraintExt.h"

using namespace vantrel::test;

namespace {

// Runs a round trip for both editors over a list of served configurations. Variants builds the
// texts, and ReopensAlike loads one, applies an optional edit, saves it, opens the saved file,
// saves again and compares the two saved texts. Both tests use that path and differ only in the
// edit they pass. The form is the fixture's own and serves every variant in turn.
template <class Editor>
class SavedFileTest : public Editor {
protected:
    struct Variant {
        std::string Name;
        std::string Served;  // the configuration as the device serves it
    };
    // Only these four settings vary; the others keep the defaults of DeviceSettings.
    static apsim::DeviceSettings Settings(const char* country, bool ascii, bool enciphered, const char* mssid) {
        apsim::DeviceSettings s;
        s.Country = country;
        s.UseAscii = ascii;
        s.Enciphered = enciphered;
        s.MssidVersion = mssid;
        return s;
    }
    // Gives seven variants for the newer editor, four kinds and three special ones, and eleven for
    // the older, which takes the four kinds with both multi-SSID versions.
    static std::vector<Variant> Variants() {
        std::vector<Variant> variants;
        const bool newer = std::is_same_v<Editor, NewerEditor>;
        // The four rows cover every pairing of text coding and cipher, each with a different
        // country.
        const struct {
            const char* Country;
            bool Ascii;
            bool Enciphered;
        } kinds[] = {{"us", false, false}, {"eu", true, false}, {"fr", false, true}, {"jp", true, true}};
        for (const char* mssid : {"1", "2"}) {
            if (newer && std::string(mssid) == "1") continue;  // one multi-SSID page from 2.50 on
            for (const auto& k : kinds) {
                variants.push_back({std::string(k.Country) + (k.Ascii ? " USEASCII" : "") +
                                        (k.Enciphered ? " enciphered" : "") + " multi-SSID " + mssid,
                                    Editor::WholeText(Settings(k.Country, k.Ascii, k.Enciphered, mssid))});
            }
        }
        const apsim::DeviceSettings plain = Settings("us", false, false, "2");
        variants.push_back({"the other generation's",
                            newer ? apsim::OlderWholeConfiguration(plain) : apsim::WholeConfiguration(plain)});
        // Both editors get this text, so for the older one the two accounting variants are also
        // configurations of the other generation.
        const std::string whole250 = apsim::WholeConfiguration(plain);
        variants.push_back({"accounting port empty", apsim::WithKeyValues(whole250, {{"80211g_account_port", ""}})});
        variants.push_back({"a secondary's accounting empty",
                            apsim::WithKeyValues(whole250, {{"80211g_account_port", ""},
                                                            {"80211g_mssid_secondary1_account_setting", ""},
                                                            {"80211g_mssid_secondary2_account_setting", ""}})});
        return variants;
    }

    // Read as the device serves it, `edit` made, saved; opened and saved again: the same text.
    void ReopensAlike(const Variant& v, const std::function<void()>& edit) {
        auto* f = this->F();
        this->Dir.Write("device.RD", v.Served);
        ASSERT_EQ(f->LoadConfigFile(this->Dir.File("device.RD")), 0);
        // An empty std::function tests false; calling it would throw.
        if (edit) edit();
        const std::string file = this->Dir.File("saved.dcf");
        ASSERT_EQ(f->SaveConfigFile(nullptr, file), 0);
        // The text has to be taken before the second save, which overwrites the same file.
        const std::string saved = ReadConfigFileText(file);
        // The device's text came in through LoadConfigFile, but the saved file goes through
        // OpenConfigFile, which can refuse it; the reason is printed on failure.
        ASSERT_EQ(f->OpenConfigFile(file), 0) << ConfigFileRefusal(f);
        ASSERT_EQ(f->SaveConfigFile(nullptr, file), 0);
        EXPECT_EQ(ReadConfigFileText(file), saved);
    }
    static std::string ConfigFileRefusal(const TConfig_Form* f) { return f->ConfigFileRefusal; }
};

using Editors = ::testing::Types<NewerEditor, OlderEditor>;
TYPED_TEST_SUITE(SavedFileTest, Editors);

TYPED_TEST(SavedFileTest, AFileSavedFromAnyReadOpensToTheSameConfiguration) {
    for (const auto& v : this->Variants()) {
        // Names the variant in any failure. A failed ASSERT inside ReopensAlike only leaves that
        // helper, so the loop still goes on to the next variant.
        SCOPED_TRACE(v.Name);
        this->ReopensAlike(v, {});
    }
}

TYPED_TEST(SavedFileTest, AFileSavedAfterEditsOnEveryPageOpensToTheSameConfiguration) {
    auto* f = this->F();
    // Runs after each variant's load and before its first save, so the edits land on freshly read
    // values.
    const auto edit = [this, f] {
        this->Leave(f->EdDeviceName, "edited name");  // General
        this->Pick(f->CBoxConsoleProtocol, "SSH");
        // Toggled, not set, so that it is a change whatever the device served.
        f->ChkLBS->SetChecked(!f->ChkLBS->Checked());
        KsEditConstraintExt::SetPanelText(f->PanelTrapIP_Old, "192.168.1.40");
        KsEditConstraintExt::SetPanelText(f->PanelAdminIP1, "192.168.1.5");
        KsEditConstraintExt::SetPanelText(f->PanelAdminIP2, "192.168.1.9");
        this->Leave(f->Ed11bSSid, "edited-ssid");  // Wireless
        this->Pick(f->CBox11gRate54M, "Disable");
        // Picked by position, so the list needs at least two entries.
        this->Pick(f->CBox11gSSIDSuppress, f->CBox11gSSIDSuppress->Items()->Strings(1));
        this->Pick(f->CBox11gAPMode, "Access Point");  // AP Mode
        f->Chk11bAclMode->SetChecked(true);            // Filters
        this->Pick(f->CBox11bAclMode, f->CBox11bAclMode->Items()->Strings(1));
        f->Ed11bAclMac->SetText("00a0c5000077");
        f->Btn11bAclMacAdd->UserClick();
        f->ChkRemoteSyslogStatus->SetChecked(true);  // Log
        KsEditConstraintExt::SetPanelText(f->PSyslogIP, "192.168.1.50");
        // The page is not offered for every configuration, so the entry is added only where a
        // person could reach it.
        if (f->TabShtMultiSSIDver->TabVisible()) {  // Multi-SSID
            typename TestFixture::MssidEntry entry;
            entry.Index = f->CBoxMIndex->Items()->Strings(3);
            entry.Ssid = "added";
            this->Save(entry);
        }
    };
    for (const auto& v : this->Variants()) {
        SCOPED_TRACE(v.Name);
        this->ReopensAlike(v, edit);
        // Neither the edits nor the saving and opening may bring up a message.
        EXPECT_EQ(this->Shown(), Texts{});
    }
}

}  // namespace
