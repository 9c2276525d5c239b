// The System-settings dialog: shows section System of system.ini in its edits and writes the keys
// it owns back when OK is pressed; the access password follows its edit as the user types.
#pragma once

#include <string>
#include <vector>

#include "Forms.h"
#include "StdCtrls.h"
#include "SystemForm.form.h"

class KsEditConstraint;

// The range of one of the dialog's number fields in seconds (or datagrams): its edit rule is
// "%i{n<Min>x<Max>}", and the values read from system.ini are held to the same range.
struct TSettingRange {
    int Min;
    int Max;
    std::string Format() const;
    int Clamp(int value) const;
};
namespace SettingRange {
inline constexpr TSettingRange SetTimeout{1, 10};
inline constexpr TSettingRange RebootTime{5, 180};
inline constexpr TSettingRange TransferTime{5, 300};  // the transfer, flash and reset times
inline constexpr TSettingRange Tolerance{1, 10};
inline constexpr TSettingRange DiscoveryTimeout{3, 30};
inline constexpr TSettingRange DiscoveryPackets{1, 3};
inline constexpr TSettingRange FetchTime{1, 30};  // the site-survey and client-information fetches
inline constexpr TSettingRange RefreshInterval{1, 3000};
}  // namespace SettingRange

class TSystemForm : public TForm, public TSystemFormComponents {
public:
    explicit TSystemForm(TComponent* AOwner);
    ~TSystemForm() override;

    KsEditConstraint* Constraints = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void BtnParamDefaultClick(TObject* Sender);
    void BtnParamOKClick(TObject* Sender);
    void EdQumpPasswordChange(TObject* Sender);
    void CBoxAutoRefreshChange(TObject* Sender);

private:
    // A number field: its key in section System, its edit, the label that names it, its range.
    struct NumberField {
        const char* Key;
        TEdit* Edit;
        TLabel* Label;
        TSettingRange Range;
    };
    // Every number field in the dialog's order, the refresh interval last.
    std::vector<NumberField> NumberFields() const;
    // The values the fields show become the ones a refused value gives way to.
    void KeepShownValues();
};

// Created on the first click of the main window's System button, kept afterwards.
extern TSystemForm* SystemForm;
