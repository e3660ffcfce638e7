/*
 * Computes the load screen's materials, sprite places and text from GameState; ProcessLoadScreen
 * applies them on each call through the LoadScreenObjects registered with setLoadScreenObjects,
 * and does nothing until one is registered.
 */
#include "ui/loadscreen.h"

namespace mf {

namespace {
LoadScreenObjects* g_objects = nullptr;
} // namespace

QString noMaterial() { return QStringLiteral("---"); }

LoadScreenLayout loadScreenLayout(const GameState& g)
{
    LoadScreenLayout l;
    const long double W = g.scrn.Width;
    const long double H = g.scrn.Height;
    l.backdropMaterial = QStringLiteral("etex_%1_0").arg(g.envir);
    l.pictureMaterial = QStringLiteral("loadscr_%1").arg(g.clsr);
    l.backdrop = {double(W / 2), double(H / 2), double(W), double(H)};
    // Scale by the narrower side, so the picture fits a portrait surface too.
    const long double scale = W <= H ? W / 1024.0L : H / 768.0L;
    l.picture = {double(W / 2), double(H / 2), double(819.2L * scale), double(614.4L * scale)};
    l.textX = 10;
    l.textY = 10;
    l.text = g.sip ? g.strarr[302] : g.strarr[301];
    return l;
}

void setLoadScreenObjects(LoadScreenObjects* objects) { g_objects = objects; }
LoadScreenObjects* loadScreenObjects() { return g_objects; }

void ProcessLoadScreen()
{
    LoadScreenObjects* o = g_objects;
    if (!o)
        return;
    const GameState& g = G();
    if (g.lip) {
        const LoadScreenLayout l = loadScreenLayout(g);
        o->setLayerVisible(true);
        // Assigning a material looks it up by name: only on a change.
        if (o->backdropMaterial() != l.backdropMaterial)
            o->setBackdropMaterial(l.backdropMaterial);
        if (o->pictureMaterial() != l.pictureMaterial)
            o->setPictureMaterial(l.pictureMaterial);
        o->placeBackdrop(l.backdrop);
        o->placePicture(l.picture);
        o->placeText(l.textX, l.textY, l.text);
    } else {
        // Hiding clears the picture's material but leaves the backdrop's, so the next show
        // reassigns only the picture.
        if (o->pictureMaterial() != noMaterial())
            o->setPictureMaterial(noMaterial());
        if (o->layerVisible())
            o->setLayerVisible(false);
    }
}

} // namespace mf
