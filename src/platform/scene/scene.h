#pragma once
// The retained scene the game writes and the renderer only reads.
//
//   scene::Scene sc;                                    // owns every object
//   auto* game  = sc.create<scene::Dummy>();            // a layer under the root
//   auto* wall  = sc.create<scene::Mesh>(game);         // appended: drawn after its siblings
//   wall->loadFromFile(gamePath("meshes/m_wall.obj"));  // read once per path, throws GameError
//   wall->setMaterialName("etex_0_0");                  // an unknown name draws nothing
//   wall->setPosition(20 * i, 20 * j, 10);
//   wall->pitch(pa); wall->turn(ta); wall->roll(ra);
//   auto* ceil  = sc.create<scene::Plane>(game);  ceil->setSize(20, 20); ceil->turn(180);
//   sc.materials().add("ui_bg", gamePath("textures/0/ui_bg.tga")).setEmission(1);
//   auto* cam = sc.create<scene::Camera>(); sc.setCamera(cam); cam->setDepthOfView(250);
//   sc.fog().end = 100; sc.setAmbient({0.5f, 0.5f, 0.5f});
//   auto* hud = sc.create<scene::Dummy>();               // interface layers are dummies too
//   auto* s = sc.create<scene::HudSprite>(hud); s->setCenter(100, 50); s->setSize(64, 32);
//   auto* t = sc.create<scene::HudText>(hud); t->setPosition(10, 10); t->setText("Hi\r\nthere");
//   sc.free(wall);                                      // frees the subtree, wall becomes nullptr
//
// Drawing order is tree order (depth first); a hidden object hides its subtree.
// 3D objects follow the 3D pack's frame rules: a new object has direction
// (0,0,1) and up (0,1,0); setting the direction or the up vector, whole or one
// component, renormalises the pair at once. The renderer draws the visible 3D
// objects within the camera's depth of view (sky boxes first), then the interface
// objects (sprites and texts, pixels, y down) in tree order.
#include "platform/scene/fonts.h"
#include "platform/scene/material.h"
#include "platform/scene/meshdata.h"

#include <QMatrix4x4>
#include <QPointF>
#include <QString>
#include <QVector3D>
#include <QVector4D>
#include <memory>
#include <type_traits>
#include <vector>

namespace mf::scene {

class Scene;

enum class Kind { Dummy, Mesh, Plane, FacingSprite, SkyBox, Light, Camera, HudSprite, HudText };

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Kind kind() const { return kind_; }
    bool isHud() const { return kind_ == Kind::HudSprite || kind_ == Kind::HudText; }
    Scene& scene() const { return *scene_; }
    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    int indexInParent() const;

    const QString& name() const { return name_; }
    void setName(const QString& n) { name_ = n; }

    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    // Visible and every ancestor visible.
    bool shown() const;

    // Reorder among the siblings: drawn first (under the others) or last (over them).
    void moveFirst();
    void moveLast();

protected:
    Object(Scene& scene, Kind kind);

private:
    friend class Scene;
    Scene* scene_;
    Kind kind_;
    Object* parent_ = nullptr;
    std::vector<Object*> children_; // owned
    QString name_;
    bool visible_ = true;
};

// Position, direction, up and the turn, pitch and roll angles of a 3D object.
class Object3D : public Object {
public:
    const QVector3D& position() const { return position_; }
    void setPosition(const QVector3D& p) { position_ = p; }
    void setPosition(float x, float y, float z) { position_ = QVector3D(x, y, z); }
    void setX(float v) { position_.setX(v); }
    void setY(float v) { position_.setY(v); }
    void setZ(float v) { position_.setZ(v); }

    // Unit vectors, always perpendicular. Setting the direction keeps it and
    // recomputes the up vector; setting up keeps it and recomputes the direction.
    // A zero vector becomes (0,0,1) as a direction and (0,1,0) as up.
    const QVector3D& direction() const { return direction_; }
    void setDirection(const QVector3D& d);
    void setDirection(float x, float y, float z) { setDirection(QVector3D(x, y, z)); }
    void setDirX(float v);
    void setDirY(float v);
    void setDirZ(float v);
    const QVector3D& up() const { return up_; }
    void setUp(const QVector3D& u);
    void setUp(float x, float y, float z) { setUp(QVector3D(x, y, z)); }
    void setUpX(float v);
    void setUpY(float v);
    void setUpZ(float v);
    // Local X axis: up x direction.
    QVector3D right() const;

    // Stored angles in degrees; setting one rotates the frame by the change.
    // Turn: about up (an increase turns direction from +x toward +y when up is
    // +z); pitch: about direction x up; roll: about direction.
    float turnAngle() const { return turnAngle_; }
    float pitchAngle() const { return pitchAngle_; }
    float rollAngle() const { return rollAngle_; }
    void setTurnAngle(float deg) { turn(deg - turnAngle_); }
    void setPitchAngle(float deg) { pitch(deg - pitchAngle_); }
    void setRollAngle(float deg) { roll(deg - rollAngle_); }
    void turn(float deg);
    void pitch(float deg);
    void roll(float deg);

    // Columns: right, up, direction, position (maps local to parent coordinates).
    QMatrix4x4 localMatrix() const;
    // Through every 3D ancestor.
    QMatrix4x4 worldMatrix() const;
    QVector3D worldPosition() const;

protected:
    Object3D(Scene& scene, Kind kind) : Object(scene, kind) {}

private:
    QVector3D position_{0, 0, 0};
    QVector3D direction_{0, 0, 1};
    QVector3D up_{0, 1, 0};
    float turnAngle_ = 0, pitchAngle_ = 0, rollAngle_ = 0;
};

// An empty group: a layer.
class Dummy : public Object3D {
    friend class Scene;
    explicit Dummy(Scene& s) : Object3D(s, Kind::Dummy) {}
};

// Shared by everything that names a material.
class Textured {
public:
    const QString& materialName() const { return material_.name(); }
    void setMaterialName(const QString& name) { material_.setName(name); }
    // A material of the object's own instead of the library's.
    const std::shared_ptr<Material>& ownMaterial() const { return material_.own(); }
    void setOwnMaterial(std::shared_ptr<Material> m) { material_.setOwn(std::move(m)); }
    const MaterialSlot& materialSlot() const { return material_; }

private:
    MaterialSlot material_;
};

// A free-form mesh from an OBJ or 3DS file; one material for the whole mesh.
class Mesh : public Object3D, public Textured {
public:
    // Through the scene's cache; throws a GameError naming the file.
    void loadFromFile(const QString& path);
    const QString& fileName() const { return fileName_; }
    const std::shared_ptr<const MeshData>& data() const { return data_; }

private:
    friend class Scene;
    explicit Mesh(Scene& s) : Object3D(s, Kind::Mesh) {}
    QString fileName_;
    std::shared_ptr<const MeshData> data_;
};

// A quad in local XY, width x height centred on the origin, facing +Z
// (the direction); UV (0,0) at (-w/2,-h/2), (1,1) at (+w/2,+h/2). Back faces are culled.
class Plane : public Object3D, public Textured {
public:
    float width() const { return width_; }
    float height() const { return height_; }
    void setWidth(float w) { width_ = w; }
    void setHeight(float h) { height_ = h; }
    void setSize(float w, float h) { width_ = w; height_ = h; }

private:
    friend class Scene;
    explicit Plane(Scene& s) : Object3D(s, Kind::Plane) {}
    float width_ = 1, height_ = 1;
};

// A quad that always faces the camera, centred on its position.
class FacingSprite : public Object3D, public Textured {
public:
    float width() const { return width_; }
    float height() const { return height_; }
    void setSize(float w, float h) { width_ = w; height_ = h; }

private:
    friend class Scene;
    explicit FacingSprite(Scene& s) : Object3D(s, Kind::FacingSprite) {}
    float width_ = 1, height_ = 1;
};

enum class SkyFace { Top, Bottom, Left, Right, Front, Back, Clouds };

// Drawn behind everything (as if first), centred on the camera in its own orientation
// (front along the direction, top along up), without depth, light or fog.
class SkyBox : public Object3D {
public:
    const QString& materialName(SkyFace f) const { return faces_[int(f)].name(); }
    void setMaterialName(SkyFace f, const QString& name) { faces_[int(f)].setName(name); }
    const MaterialSlot& faceSlot(SkyFace f) const { return faces_[int(f)]; }
    float cloudsOffset = 0.2f; // the clouds layer spans the box this far (box half-size 1) below the top

private:
    friend class Scene;
    explicit SkyBox(Scene& s) : Object3D(s, Kind::SkyBox) {}
    MaterialSlot faces_[7];
};

// An omni light. Attenuation 1 / (constant + linear d + quadratic d^2).
class Light : public Object3D {
public:
    QVector3D diffuse{1, 1, 1};
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
    void setDiffuse(float r, float g, float b) { diffuse = QVector3D(r, g, b); }
    void setAttenuation(float c, float l, float q)
    {
        constantAttenuation = c;
        linearAttenuation = l;
        quadraticAttenuation = q;
    }

private:
    friend class Scene;
    explicit Light(Scene& s) : Object3D(s, Kind::Light) {}
};

// Looks along its direction. The field of view spans the larger side of the view.
class Camera : public Object3D {
public:
    float depthOfView() const { return depthOfView_; }
    void setDepthOfView(float d) { depthOfView_ = d; }
    float fieldOfView() const { return fov_; } // degrees
    void setFieldOfView(float deg) { fov_ = deg; }
    float nearPlane() const { return near_; }
    void setNearPlane(float n) { near_ = n; }
    float farPlane() const { return near_ + depthOfView_; }

    QMatrix4x4 viewMatrix() const;
    QMatrix4x4 projectionMatrix(float width, float height) const;

private:
    friend class Scene;
    explicit Camera(Scene& s) : Object3D(s, Kind::Camera) {}
    float depthOfView_ = 100.0f;
    float fov_ = 90.0f;
    float near_ = 0.05f;
};

// Interface sprite: centre and size in pixels of the view, y down. Negative or
// non-finite sizes draw nothing. Alpha multiplies the material's.
class HudSprite : public Object, public Textured {
public:
    const QPointF& center() const { return center_; }
    void setCenter(const QPointF& c) { center_ = c; }
    void setCenter(double x, double y) { center_ = QPointF(x, y); }
    void setX(double x) { center_.setX(x); }
    void setY(double y) { center_.setY(y); }
    float width() const { return width_; }
    float height() const { return height_; }
    void setWidth(float w) { width_ = w; }
    void setHeight(float h) { height_ = h; }
    void setSize(float w, float h) { width_ = w; height_ = h; }
    float alpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = a; }

private:
    friend class Scene;
    explicit HudSprite(Scene& s) : Object(s, Kind::HudSprite) {}
    QPointF center_;
    float width_ = 16, height_ = 16;
    float alpha_ = 1.0f;
};

// Interface text: top-left of the first line in pixels; lines split as
// splitTextLines does; modulate colour, each component clamped to 0..1.
class HudText : public Object {
public:
    const QPointF& position() const { return position_; }
    void setPosition(const QPointF& p) { position_ = p; }
    void setPosition(double x, double y) { position_ = QPointF(x, y); }
    const QString& text() const { return text_; }
    void setText(const QString& t) { text_ = t; }
    HudFont font() const { return font_; }
    void setFont(HudFont f) { font_ = f; }
    const QVector4D& color() const { return color_; }
    void setColor(float r, float g, float b, float a = 1.0f);
    // Horizontal scale of the glyphs and their advances (1 as the font draws
    // them): a line that does not fit is drawn narrower rather than cut.
    float xScale() const { return xScale_; }
    void setXScale(float s) { xScale_ = s > 0 && s <= 1 ? s : 1.0f; }

private:
    friend class Scene;
    explicit HudText(Scene& s) : Object(s, Kind::HudText) {}
    QPointF position_;
    QString text_;
    HudFont font_ = HudFont::Large;
    QVector4D color_{1, 1, 1, 1};
    float xScale_ = 1.0f;
};

// Linear fog toward its colour (black), from start to end in eye depth.
struct Fog {
    bool enabled = true;
    float start = 10.0f;
    float end = 100.0f;
    QVector3D color{0, 0, 0};
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Dummy* root() { return root_; }
    const Dummy* root() const { return root_; }

    // A new object, appended as the last child of parent (the root when null).
    template <class T>
    T* create(Object* parent = nullptr)
    {
        static_assert(std::is_base_of_v<Object, T>);
        T* obj = new T(*this);
        attach(obj, parent);
        return obj;
    }
    // Frees the object and its subtree and nulls the handle; a null handle is
    // a no-op. Handles to the freed children dangle: their owners drop them.
    template <class T>
    void free(T*& handle)
    {
        Object* o = handle;
        handle = nullptr;
        freeObject(o);
    }
    void freeObject(Object* obj);
    int objectCount() const { return objectCount_; }

    MaterialLibrary& materials() { return materials_; }
    const MaterialLibrary& materials() const { return materials_; }
    MeshCache& meshes() { return meshes_; }

    // The camera the view looks through (cleared when it is freed).
    Camera* camera() const { return camera_; }
    void setCamera(Camera* c) { camera_ = c; }

    const QVector3D& ambient() const { return ambient_; }
    void setAmbient(const QVector3D& a) { ambient_ = a; }
    const QVector3D& background() const { return background_; }
    void setBackground(const QVector3D& b) { background_ = b; }
    Fog& fog() { return fog_; }
    const Fog& fog() const { return fog_; }

private:
    friend class Object;
    void attach(Object* obj, Object* parent);
    void forget(Object* obj); // called as an object is destroyed
    Dummy* root_;
    int objectCount_ = 0;
    MaterialLibrary materials_;
    MeshCache meshes_;
    Camera* camera_ = nullptr;
    QVector3D ambient_{0.5f, 0.5f, 0.5f};
    QVector3D background_{0, 0, 0};
    Fog fog_;
};

} // namespace mf::scene
