/*
 * Builds the components of a form from a parsed resource tree in several passes. The public
 * overloads narrow down to one Loader per load: text is parsed, a base resource is merged in, and
 * the resulting tree goes to Load. Objects are made depth first, each attached, bound and given
 * its immediate properties before its children; deferred properties and events are queued
 * meanwhile and applied once every component exists. Loader is also the context through which
 * property setters look up components and handlers. The queues point into the tree, which must
 * therefore outlive the load.
 */
#include "FormLoader.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "ComCtrls.h"
#include "Forms.h"
#include "Menus.h"

namespace {

std::string Upper(const std::string& s) {
    std::string u = s;
    // toupper is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned char.
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// The C++ name of a type ("TSystemForm").
std::string TypeName(const std::type_info& type) {
    // The class table is asked first; demangling serves types that are not registered, and the raw
    // name remains if that fails.
    if (const TClassInfo* c = FindClassOfType(type)) return c->Name;
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : type.name();
    // __cxa_demangle allocates with malloc, so the buffer goes back through free; a null pointer
    // is fine there.
    std::free(name);
    // The class's own name, without its namespaces.
    const size_t colon = result.rfind("::");
    // For "app::TMainForm" the last "::" is at 3, and the text from 5 on is "TMainForm".
    return colon == std::string::npos ? result : result.substr(colon + 2);
}

class Loader final : public TPropContext {
public:
    Loader(TForm* form, const std::string& fileName, const TFormBindings& bindings, TLoadMode mode)
        : FForm(form), FFile(fileName), FBindings(bindings), FMode(mode) {}

    void Load(const TResObject& root) {
        try {
            LoadRoot(root);
        } catch (...) {
            // Runs for any exception, whatever its type, and the original one is then passed on to
            // the caller.
            Undo();
            throw;
        }
    }

    const std::any* Handler(const std::string& name) override { return FBindings.FindHandler(name); }
    // The event pass runs in both modes; this is how an event property can tell them apart.
    bool BindsEvents() const override { return FMode == TLoadMode::Bind; }
    TComponent* Component(const std::string& name) override {
        // Case is ignored. Components of this load come first, then the form itself, then whatever
        // else the form owns.
        const auto it = FByName.find(Upper(name));
        if (it != FByName.end()) return it->second;
        if (Upper(name) == Upper(FForm->Name())) return FForm;
        return FForm->FindComponent(name);
    }
    // Sets the properties of an item inside a collection. They are applied at once, in resource
    // order, with no queue for deferred ones or events.
    void ApplyItem(TObject* item, const TClassInfo& itemClass, const TResItem& properties) override {
        for (const TResProperty& p : properties.Properties) {
            const TPropInfo* info = itemClass.FindProperty(p.Name, puResource);
            if (!info) Fail(p.Line, itemClass.Name + "." + p.Name, "unknown property");
            Apply(item, *info, p, itemClass.Name);
        }
    }

private:
    // A property put off to a later pass. Property points into the resource tree and Info at the
    // property's description; neither is owned.
    struct Pending {
        TObject* Object;
        const TPropInfo* Info;
        const TResProperty* Property;
        std::string ClassName;
    };

    [[noreturn]] void Fail(int line, const std::string& where, const std::string& what) const {
        throw EFormResourceError(FFile + ":" + std::to_string(line) + ": " + (where.empty() ? "" : where + ": ") +
                                 what);
    }

    void LoadRoot(const TResObject& root) {
        // A root still marked as inherited has not been laid over its base, so there is nothing to
        // take the missing parts from.
        if (root.Inherited) Fail(root.Line, root.ClassName, "the resource inherits a form that is not given");
        const TClassInfo* formClass = ClassOf(FForm);
        if (FMode == TLoadMode::Bind) {
            // Bind mode needs the exact class, since members and handlers belong to it. Design
            // mode also accepts a class name that is not registered and refuses only a registered
            // class that is no form.
            const std::string actual = TypeName(typeid(*FForm));
            if (actual != root.ClassName)
                Fail(root.Line, root.ClassName,
                     "the resource describes a " + root.ClassName + ", the form is a " + actual);
        } else if (const TClassInfo* declared = FindClass(root.ClassName);
                   declared && !declared->InheritsFrom(FindClass("TForm"))) {
            Fail(root.Line, root.ClassName, "the resource's root must be a form");
        }
        FForm->SetName(root.Name);
        ApplyProperties(FForm, *formClass, root.ClassName, root.Properties);
        for (const TResObject& child : root.Children) LoadObject(child, FForm);

        // The loaded pass: references and what depends on other components, then the tab order
        // (lowest first, so that each control ends at its own position).
        std::vector<const Pending*> tabOrder;
        // Every component exists by now, so a reference may name one that comes later in the
        // resource.
        for (const Pending& p : FDeferred) {
            if (p.Info->Name == "TabOrder")
                tabOrder.push_back(&p);
            else
                Apply(p.Object, *p.Info, *p.Property, p.ClassName);
        }
        // The queue covers all parents together, which keeps the order within each of them. Values
        // 2, 0, 1 are applied as 0, 1, 2; equal values keep their resource order. Reading Int is
        // valid because ApplyProperties let only numbers through.
        std::stable_sort(tabOrder.begin(), tabOrder.end(), [](const Pending* a, const Pending* b) {
            return a->Property->Value.Int < b->Property->Value.Int;
        });
        for (const Pending* p : tabOrder) Apply(p->Object, *p->Info, *p->Property, p->ClassName);
        for (TComponent* c : FCreated) {
            // Climbs from the component's own class to its ancestors, so a derived class's Loaded
            // hook runs before that of its base.
            for (const TClassInfo* cls = ClassOf(c); cls; cls = cls->Parent)
                if (cls->Loaded) cls->Loaded(c);
        }
        // Last, the events: nothing fired while the form was loading.
        for (const Pending& p : FEvents) Apply(p.Object, *p.Info, *p.Property, p.ClassName);
    }

    void LoadObject(const TResObject& o, TComponent* enclosing) {
        const TClassInfo* cls = FindClass(o.ClassName);
        if (!cls) Fail(o.Line, o.ClassName, "unknown class");
        if (!cls->Create) Fail(o.Line, o.ClassName, "a resource cannot create a " + o.ClassName);
        if (o.Inherited) Fail(o.Line, o.ClassName + " " + o.Name, "inherited from no base form");
        const std::string key = Upper(o.Name);
        // Names must be unique regardless of case, also against the form's name and components it
        // owned before the load: "Edit1" and "EDIT1" clash.
        if (FByName.count(key) || key == Upper(FForm->Name()) || FForm->FindComponent(o.Name))
            Fail(o.Line, o.ClassName + " " + o.Name, "the form has a component " + o.Name + " already");

        TComponent* c = cls->Create(FForm);
        // Recorded right after creation, so that Undo frees the component if any later step fails.
        FCreated.push_back(c);
        FByName[key] = c;
        c->SetName(o.Name);
        // Attached before its properties are applied, so the setters already find the component in
        // its place.
        Attach(c, enclosing, o);
        BindMember(c, o);
        ApplyProperties(c, *cls, o.ClassName, o.Properties);
        for (const TResObject& child : o.Children) LoadObject(child, c);
    }

    void Attach(TComponent* c, TComponent* enclosing, const TResObject& o) {
        const std::string where = o.ClassName + " " + o.Name;
        const std::string in = " cannot be placed in " + enclosing->Name();
        // Tab sheets are tested before controls in general, because that branch refuses a page
        // control as parent.
        if (auto* sheet = dynamic_cast<TTabSheet*>(c)) {
            auto* pages = dynamic_cast<TPageControl*>(enclosing);
            if (!pages) Fail(o.Line, where, "a tab sheet belongs in a page control;" + in);
            sheet->SetPageControl(pages);
        } else if (auto* item = dynamic_cast<TMenuItem*>(c)) {
            if (auto* menu = dynamic_cast<TPopupMenu*>(enclosing))
                menu->Items()->Add(item);
            else if (auto* parentItem = dynamic_cast<TMenuItem*>(enclosing))
                parentItem->Add(item);
            else
                Fail(o.Line, where, "a menu item belongs in a menu or a menu item;" + in);
        } else if (auto* control = dynamic_cast<TControl*>(c)) {
            auto* parent = dynamic_cast<TWinControl*>(enclosing);
            if (!parent) Fail(o.Line, where, "a control needs a windowed control around it;" + in);
            if (dynamic_cast<TPageControl*>(parent)) Fail(o.Line, where, "a page control holds only tab sheets");
            control->SetParent(parent);
        } else if (enclosing != FForm && !dynamic_cast<TControl*>(enclosing)) {
            // A component that is neither control nor menu item may stand directly in the form or
            // in a control, but not inside another such component.
            Fail(o.Line, where, "a component" + in);
        }
    }

    void BindMember(TComponent* c, const TResObject& o) {
        if (FMode != TLoadMode::Bind) return;
        // Member names are matched with exact case, unlike component names: a member "LabelMask"
        // is not found as "labelmask".
        const TFormBindings::MemberSlot* slot = FBindings.FindMember(o.Name);
        if (!slot) Fail(o.Line, o.ClassName + " " + o.Name, "the form has no member " + o.Name);
        if (!slot->Bind(c))
            Fail(o.Line, o.ClassName + " " + o.Name,
                 "the form's member " + o.Name + " is a " + TypeName(*slot->Type) + ", not a " + o.ClassName);
        // Noted only after a successful Bind, so Undo clears just the slots this load has filled.
        FBound.push_back(slot);
    }

    // Sorts each property into one of three ways: events and deferred properties are queued, the
    // rest is applied at once. An unknown name stops the load.
    void ApplyProperties(TObject* object, const TClassInfo& cls, const std::string& className,
                         const std::vector<TResProperty>& properties) {
        for (const TResProperty& p : properties) {
            const TPropInfo* info = cls.FindProperty(p.Name, puResource);
            if (!info) Fail(p.Line, className + "." + p.Name, "unknown property");
            if (info->Kind == TPropKind::Event) {
                // Checked for form now, bound at the end.
                if (p.Value.Kind != TResValue::vIdent)
                    Fail(p.Line, className + "." + p.Name, "a handler name is expected, not " + p.Value.Describe());
                FEvents.push_back({object, info, &p, className});
            } else if (info->Deferred) {
                // Checked here because the tab order is sorted by its number before any of these
                // values is applied.
                if (info->Name == "TabOrder" && p.Value.Kind != TResValue::vInt)
                    Fail(p.Line, className + "." + p.Name, "a number is expected, not " + p.Value.Describe());
                FDeferred.push_back({object, info, &p, className});
            } else {
                Apply(object, *info, p, className);
            }
        }
    }

    void Apply(TObject* object, const TPropInfo& info, const TResProperty& p, const std::string& className) {
        try {
            info.Apply(object, p.Value, *this);
        } catch (const EFormResourceError&) {
            // An error from a nested item already names its file, line and property; it passes
            // unchanged instead of getting a second prefix.
            throw;
        } catch (const std::exception& e) {
            // Setters need not know about the resource: their plain exceptions gain the file, line
            // and property here.
            Fail(p.Line, className + "." + p.Name, e.what());
        }
    }

    void Undo() {
        // Members are cleared first, so none is left pointing at a component freed below.
        for (const TFormBindings::MemberSlot* slot : FBound) slot->Bind(nullptr);
        // The last made first: children go before the controls that hold them.
        for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it) (*it)->Free();
        FCreated.clear();
    }

    TForm* FForm;
    // Held by reference, like the bindings: both must live as long as the loader, which lasts for
    // one Load call.
    const std::string& FFile;
    const TFormBindings& FBindings;
    TLoadMode FMode;
    std::vector<TComponent*> FCreated;
    std::unordered_map<std::string, TComponent*> FByName;
    std::vector<const TFormBindings::MemberSlot*> FBound;
    std::vector<Pending> FDeferred;
    std::vector<Pending> FEvents;
};

std::vector<const TFormResource*>& Resources() {
    // Created on first use, so resources can register during static initialisation whatever order
    // the source files are initialised in.
    static std::vector<const TFormResource*> resources;
    return resources;
}

}  // namespace

const TFormBindings::MemberSlot* TFormBindings::FindMember(const std::string& name) const {
    const auto it = FMembers.find(name);
    return it == FMembers.end() ? nullptr : &it->second;
}

const std::any* TFormBindings::FindHandler(const std::string& name) const {
    const auto it = FHandlers.find(name);
    return it == FHandlers.end() ? nullptr : &it->second;
}

const std::vector<const TFormResource*>& FormResources() { return Resources(); }

bool RegisterFormResource(const TFormResource* resource) {
    // Only the pointer is kept, so the resource must exist for as long as the list is used.
    Resources().push_back(resource);
    // A result, though constant, lets the call stand as the initialiser of a static variable.
    return true;
}

void LoadFormResource(TForm* form, const TResObject& root, const std::string& fileName, const TFormBindings& bindings,
                      TLoadMode mode) {
    Loader(form, fileName, bindings, mode).Load(root);
}

void LoadFormResource(TForm* form, const std::string& text, const std::string& fileName, const TFormBindings& bindings,
                      TLoadMode mode) {
    const TResObject root = ParseFormResource(text, fileName);
    LoadFormResource(form, root, fileName, bindings, mode);
}

TResObject FormResourceTree(const TFormResource& resource) {
    TResObject tree = ParseFormResource(resource.Text, resource.FileName);
    if (!resource.Base) return tree;
    // Recursion reaches the root of the chain first: for C over B over A, B is laid over A, then C
    // over that result.
    return InheritFormResource(FormResourceTree(*resource.Base), tree, resource.FileName);
}

void LoadFormResource(TForm* form, const TFormResource& resource, const TFormBindings& bindings, TLoadMode mode) {
    // The tree is a temporary that lives until this call returns, which covers every pointer the
    // loader keeps into it.
    LoadFormResource(form, FormResourceTree(resource), resource.FileName, bindings, mode);
}
