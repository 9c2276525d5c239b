// The control families and the model classes they serve. The first class a control matches
// counts, so a class comes before the classes it derives from.
#include "RendererCore.h"

namespace vantrel::qt {

void RegisterBackends(RendererCore& core) {
    Backend* forms = core.Own(MakeFormBackend(core));
    Backend* edits = core.Own(MakeEditBackend(core));
    Backend* buttons = core.Own(MakeButtonBackend(core));
    Backend* choices = core.Own(MakeChoiceBackend(core));
    Backend* lists = core.Own(MakeListBoxBackend(core));
    Backend* listViews = core.Own(MakeListViewBackend(core));
    Backend* pages = core.Own(MakePageBackend(core));
    Backend* containers = core.Own(MakeContainerBackend(core));
    Backend* pictures = core.Own(MakePictureBackend(core));
    Backend* menus = core.Own(MakeMenuBackend(core));

    core.Register<TForm>(forms);
    core.Register<TCustomEdit>(edits);  // edits, mask edits, memos
    core.Register<TRichEdit>(edits);
    core.Register<TButton>(buttons);
    core.Register<TSpeedButton>(buttons);
    core.Register<TCheckBox>(buttons);
    core.Register<TRadioButton>(buttons);
    core.Register<TComboBox>(choices);
    core.Register<TRadioGroup>(choices);
    core.Register<TDateTimePicker>(choices);
    core.Register<TCustomListBox>(lists);  // list boxes, check list boxes
    core.Register<TTreeView>(lists);
    core.Register<TDrawGrid>(lists);
    core.Register<TListView>(listViews);
    core.Register<TPageControl>(pages);
    core.Register<TTabSheet>(pages);
    core.Register<TToolButton>(menus);
    core.Register<TToolBar>(menus);
    core.Register<TImage>(pictures);
    core.Register<TBevel>(pictures);
    core.Register<TControl>(containers);  // panels, group boxes, labels, bars and every other control
}

}  // namespace vantrel::qt
