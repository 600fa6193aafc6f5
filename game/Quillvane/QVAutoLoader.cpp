// Popup holder.
#include "Quillvane/QVAutoLoader.h"

void QVAutoLoader::OnEnable() {
    engine::Prefab* prefab = templateForLoad.get();
    if (!prefab) return;
    engine::GameObject* clone = engine::Instantiate(*prefab, transform(), true);
    child = clone;
    if (!clone) return;
    engine::Transform* t = clone->transform();
    t->SetLocalScale({1, 1, 1});
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalRotation(0);
    // A UI popup fills its anchor rectangle vertically; its horizontal anchoring is the template's.
    if (engine::RectTransform* rt = clone->rectTransform()) {
        rt->SetSizeDelta({0, 0});
        rt->SetOffsetMin({rt->offsetMin().x, 0});
        rt->SetOffsetMax({rt->offsetMax().x, 0});
    }
}

void QVAutoLoader::OnDisable() { engine::Destroy(child.get()); }
