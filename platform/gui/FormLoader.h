// Loading a form from its resource (FormResource.h). The loader creates the components with the
// form as owner (tab sheets on their page control, menu items in their menu, other controls on
// the enclosing control), sets their properties through the class table (ClassRegistry.h) while
// the form is loading, so that no event fires, runs a loaded pass for what depends on other
// components (an item index after the items, the active page, references, tab order), binds each
// component to the form's member of the same name (its class checked) and finally each event to
// the form's handler of that name.
//
// A fault throws EFormResourceError "file:line: Class.Property: what is wrong"; the components
// made so far are freed and the members cleared again, so no half-built form remains.
//
// Resources are compiled into the program: the build generates, for each resource, its text as a
// TFormResource (registered, so that FormResources() lists every form of the program) and a
// header with the form's members and the binding of members and handlers (see
// docs/ARCHITECTURE.md, "Forms on resources").
#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "ClassRegistry.h"
#include "FormResource.h"

class TForm;

// A resource compiled into the program.
struct TFormResource {
    const char* FileName;  // as the source tree names it, for messages
    const char* Text;
    // The resource this one inherits ("inherited" blocks over its components), or none.
    const TFormResource* Base = nullptr;
};

// Every form resource compiled into the program, in registration order (a base that forms
// inherit is no form of its own and is not listed).
const std::vector<const TFormResource*>& FormResources();
// Called by the generated code of each resource (at static initialisation).
bool RegisterFormResource(const TFormResource* resource);
// The resource's whole tree: parsed, over its base's whole tree when it inherits one.
TResObject FormResourceTree(const TFormResource& resource);

// The form's members and handlers that a resource binds to, by name.
class TFormBindings {
public:
    // The member that receives the component of that name; the component must be a T.
    template <class T>
    void Member(const std::string& name, T*& slot) {
        static_assert(std::is_base_of_v<TObject, T>);
        FMembers[name] = MemberSlot{[&slot](TComponent* c) {
                                        T* typed = dynamic_cast<T*>(c);
                                        if (typed || !c) slot = typed;
                                        return typed != nullptr || !c;
                                    },
                                    &typeid(T)};
    }
    // A handler: the member function of the form, called on form.
    template <class F, class C, class R, class... A>
    void Handler(const std::string& name, F* form, R (C::*method)(A...)) {
        static_assert(std::is_base_of_v<C, F>);
        C* target = form;
        FHandlers[name] = std::function<R(A...)>(
            [target, method](A... args) -> R { return (target->*method)(std::forward<A>(args)...); });
    }
    // A handler given as a closure of the event's type.
    template <class E>
    void Closure(const std::string& name, E closure) {
        FHandlers[name] = std::move(closure);
    }

    struct MemberSlot {
        std::function<bool(TComponent*)> Bind;  // false: the component is of another class
        const std::type_info* Type;
    };
    const MemberSlot* FindMember(const std::string& name) const;
    const std::any* FindHandler(const std::string& name) const;

private:
    std::map<std::string, MemberSlot> FMembers;
    std::map<std::string, std::any> FHandlers;
};

enum class TLoadMode {
    // Members and handlers are bound: every named component needs its member, every event its
    // handler.
    Bind,
    // Only the components and their properties (events are checked for form, not bound): for
    // looking at a resource without its form's code, as the layout check does.
    Design,
};

// Loads the resource into form (which must hold no components of a resource yet): its base's
// components first, with what the resource changes and adds (FormResourceTree).
void LoadFormResource(TForm* form, const TFormResource& resource, const TFormBindings& bindings,
                      TLoadMode mode = TLoadMode::Bind);
void LoadFormResource(TForm* form, const std::string& text, const std::string& fileName, const TFormBindings& bindings,
                      TLoadMode mode = TLoadMode::Bind);
// The same with a parsed resource.
void LoadFormResource(TForm* form, const TResObject& root, const std::string& fileName, const TFormBindings& bindings,
                      TLoadMode mode);
