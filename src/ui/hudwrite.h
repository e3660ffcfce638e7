#pragma once
// Writes to interface objects that change nothing when the value is already
// there: the layouts run every frame, and an unchanged object stays as it is.
#include "platform/scene/scene.h"

namespace mf {

inline void show(scene::Object* o, bool on)
{
    if (o && o->visible() != on)
        o->setVisible(on);
}

inline void setMaterial(scene::HudSprite* s, const QString& name)
{
    if (s && s->materialName() != name)
        s->setMaterialName(name);
}

inline void setText(scene::HudText* t, const QString& text)
{
    if (t && t->text() != text)
        t->setText(text);
}

} // namespace mf
