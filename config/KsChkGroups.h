// Check-box groups: a check box in front of a setting enables the controls it governs while it is
// checked and disables them while it is not. Each group is a list: the check box first, then the
// governed controls; a panel brings the child controls it has when the group is made.
#pragma once

#include <initializer_list>

#include "Lists.h"

class TCheckBox;
class TControl;
class TObject;

class KsChkGroupsList : public TList {
public:
    KsChkGroupsList() = default;
    ~KsChkGroupsList() override;

    // Frees the groups (not the check boxes and controls, which belong to the form).
    void Clear() override;
    // Appends a group of the box and the controls (a nullptr ends the controls); the box's click
    // handler becomes GroupBoxClick. No control's state changes.
    void AddGroup(TCheckBox* box, std::initializer_list<TControl*> controls);
    // The first group of the sender box: each of its visible controls is enabled exactly when
    // the box is checked; invisible ones keep their state.
    void GroupBoxClick(TObject* sender);
    // Every visible and enabled box is checked (unchecked) and its group refreshed.
    void CheckAll();
    void UncheckAll();

private:
    void SetAll(bool checked);
};
