#pragma once
// The load screen: shown over everything while a level is loaded, saved or
// built (lip), with the level's backdrop, a picture and a line of text.
#include "core/gamestate.h"
#include "platform/scene/scene.h"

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

// The load screen's objects in the game window's scene: the layer dcload
// with its backdrop loadscr_b, picture loadscr_f and text loadtxt, as the
// interface objects create them. Not owned.
class SceneLoadScreen : public LoadScreenObjects {
public:
    SceneLoadScreen(scene::Dummy* dcload, scene::HudSprite* loadscr_b, scene::HudSprite* loadscr_f,
                    scene::HudText* loadtxt)
        : dcload_(dcload), b_(loadscr_b), f_(loadscr_f), t_(loadtxt)
    {
    }
    bool layerVisible() const override { return dcload_->visible(); }
    void setLayerVisible(bool v) override { dcload_->setVisible(v); }
    QString backdropMaterial() const override { return b_->materialName(); }
    void setBackdropMaterial(const QString& n) override { b_->setMaterialName(n); }
    void placeBackdrop(const SpritePlace& p) override { place(*b_, p); }
    QString pictureMaterial() const override { return f_->materialName(); }
    void setPictureMaterial(const QString& n) override { f_->setMaterialName(n); }
    void placePicture(const SpritePlace& p) override { place(*f_, p); }
    void placeText(int x, int y, const QString& text) override
    {
        t_->setPosition(x, y);
        t_->setText(text);
    }

private:
    static void place(scene::HudSprite& s, const SpritePlace& p)
    {
        s.setCenter(p.x, p.y);
        s.setSize(float(p.w), float(p.h));
    }
    scene::Dummy* dcload_;
    scene::HudSprite* b_;
    scene::HudSprite* f_;
    scene::HudText* t_;
};

// Not owned; null until the interface objects exist (the load screen then
// draws nothing).
void setLoadScreenObjects(LoadScreenObjects* objects);
LoadScreenObjects* loadScreenObjects();

// Shows or hides the load screen according to lip and lays it out for scrn.
void ProcessLoadScreen();

} // namespace mf
