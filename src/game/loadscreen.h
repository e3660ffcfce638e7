#pragma once
// The load screen: shown over everything while a level is loaded, saved or
// built (lip), with the level's backdrop, a picture and a line of text.
#include "core/gamestate.h"

#include <QString>

namespace mf {

// A HUD sprite's place: centre and size in pixels of the drawing surface.
struct SpritePlace {
    double x = 0, y = 0, w = 0, h = 0;
    bool operator==(const SpritePlace&) const = default;
};

// What the load screen shows while lip is set, for a surface of scrn.
struct LoadScreenLayout {
    QString backdropMaterial; // the first texture of the level's environment set
    QString pictureMaterial;  // the load-screen picture drawn for this load
    SpritePlace backdrop;     // the whole surface
    SpritePlace picture;      // 80 % of a 1024 x 768 frame, scaled to the surface
    int textX = 10, textY = 10;
    QString text;             // "saving" or "loading" from the string table
};
LoadScreenLayout loadScreenLayout(const GameState& g);

// The material name that no material bears: the picture shows nothing.
QString noMaterial();

// The scene objects of the load screen (the layer dcload with loadscr_b,
// loadscr_f and loadtxt), as the interface layer provides them.
class LoadScreenObjects {
public:
    virtual ~LoadScreenObjects() = default;
    virtual bool layerVisible() const = 0;
    virtual void setLayerVisible(bool visible) = 0;
    virtual QString backdropMaterial() const = 0;
    virtual void setBackdropMaterial(const QString& name) = 0;
    virtual void placeBackdrop(const SpritePlace& place) = 0;
    virtual QString pictureMaterial() const = 0;
    virtual void setPictureMaterial(const QString& name) = 0;
    virtual void placePicture(const SpritePlace& place) = 0;
    virtual void placeText(int x, int y, const QString& text) = 0;
};

// Not owned; null until the interface objects exist (the load screen then
// draws nothing).
void setLoadScreenObjects(LoadScreenObjects* objects);
LoadScreenObjects* loadScreenObjects();

// Shows or hides the load screen according to lip and lays it out for scrn.
void ProcessLoadScreen();

} // namespace mf
