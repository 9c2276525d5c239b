#include "KeyTable.h"

#include "ConfigForm.h"
#include "ExtCtrls.h"
#include "Mask.h"
#include "StdCtrls.h"

void BindKeys(TConfig_Form& form, const std::vector<KeyBinding>& keys) {
    for (const KeyBinding& b : keys) {
        switch (b.Binder) {
            case KeyBinder::Combo: form.RegisterCombo(b.Key, static_cast<TComboBox*>(b.Control)); break;
            case KeyBinder::Edit: form.RegisterEdit(b.Key, static_cast<TEdit*>(b.Control), b.MaxLength); break;
            case KeyBinder::KeyEdit: form.RegisterKeyEdit(b.Key, static_cast<TMaskEdit*>(b.Control), ' ', 0); break;
            case KeyBinder::IP: form.RegisterIPPanel(b.Key, static_cast<TPanel*>(b.Control), true); break;
            case KeyBinder::UncheckedIP: form.RegisterIPPanel(b.Key, static_cast<TPanel*>(b.Control), false); break;
            case KeyBinder::Mask: form.RegisterMaskPanel(b.Key, static_cast<TPanel*>(b.Control)); break;
        }
    }
}
