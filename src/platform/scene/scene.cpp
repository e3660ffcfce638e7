/*
 * Implements the scene tree and the frame maths of 3D objects. Each object deletes its children in
 * its destructor, so deleting the root or any object frees its whole subtree. Every destruction
 * calls Scene::forget to keep the object count and camera pointer current. Object3D keeps
 * direction and up as a perpendicular unit pair, rebuilt after every set or rotation, with right
 * derived as their cross product. localMatrix lays the frame out as columns, and worldMatrix
 * chains those through non-interface ancestors. The camera derives its view and its frustum from
 * that world matrix.
 */
#include "platform/scene/scene.h"

#include <algorithm>
#include <cmath>

namespace mf::scene {

namespace {

QVector3D cross(const QVector3D& a, const QVector3D& b)
{
    return QVector3D(a.y() * b.z() - a.z() * b.y(), a.z() * b.x() - a.x() * b.z(), a.x() * b.y() - a.y() * b.x());
}

bool isZero(const QVector3D& v)
{
    // The comparison is exact: only a cross product that is exactly zero counts as degenerate.
    return v.x() == 0.0f && v.y() == 0.0f && v.z() == 0.0f;
}

// Unit length, or the fallback for a zero or non-finite vector.
QVector3D normalised(const QVector3D& v, const QVector3D& fallback)
{
    // The length is computed in double so squares of large floats do not overflow. A NaN fails len
    // > 0 and an infinity fails isfinite, and both return the fallback.
    const double len = std::sqrt(double(v.x()) * v.x() + double(v.y()) * v.y() + double(v.z()) * v.z());
    if (!(len > 0.0) || !std::isfinite(len))
        return fallback;
    return QVector3D(float(v.x() / len), float(v.y() / len), float(v.z() / len));
}

// Rotates v about the unit axis by deg degrees, right-handed (Rodrigues).
QVector3D rotated(const QVector3D& v, const QVector3D& axis, float deg)
{
    // Rodrigues: v cos + (k x v) sin + k (k.v)(1 - cos). For example, v (1,0,0) about (0,0,1) by
    // 90 degrees gives (0,1,0).
    const double a = double(deg) * M_PI / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const QVector3D k = normalised(axis, QVector3D(0, 0, 1));
    const QVector3D kxv = cross(k, v);
    const double kdv = double(k.x()) * v.x() + double(k.y()) * v.y() + double(k.z()) * v.z();
    return QVector3D(float(v.x() * c + kxv.x() * s + k.x() * kdv * (1 - c)),
                     float(v.y() * c + kxv.y() * s + k.y() * kdv * (1 - c)),
                     float(v.z() * c + kxv.z() * s + k.z() * kdv * (1 - c)));
}

// This is added to a vector parallel to the other so their cross product is not zero. It fails
// only for vectors along (1,2,3) itself.
const QVector3D kPerturb(1, 2, 3);

} // namespace

// ---- Object ----

Object::Object(Scene& scene, Kind kind) : scene_(&scene), kind_(kind) {}

Object::~Object()
{
    // Deleting each child recursively frees its subtree before this object reports itself.
    for (Object* c : children_) {
        c->parent_ = nullptr;
        delete c;
    }
    // This runs last, after the whole subtree has already been forgotten.
    scene_->forget(this);
}

int Object::indexInParent() const
{
    if (!parent_)
        return -1;
    const auto& s = parent_->children_;
    // parent_ always lists this object, so find never returns end here.
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

bool Object::shown() const
{
    for (const Object* o = this; o; o = o->parent_)
        if (!o->visible_)
            return false;
    return true;
}

void Object::moveFirst()
{
    if (!parent_)
        return;
    auto& s = parent_->children_;
    auto it = std::find(s.begin(), s.end(), this);
    // Earlier siblings each shift back by one and keep their order: [a,b,c] with c gives [c,a,b].
    std::rotate(s.begin(), it, it + 1);
}

void Object::moveLast()
{
    if (!parent_)
        return;
    auto& s = parent_->children_;
    auto it = std::find(s.begin(), s.end(), this);
    // [a,b,c] with a gives [b,c,a].
    std::rotate(it, it + 1, s.end());
}

// ---- Object3D ----

void Object3D::setDirection(const QVector3D& d)
{
    direction_ = normalised(d, QVector3D(0, 0, 1));
    // r = d x up is perpendicular to both. u = r x d then lies in the plane of d and the old up.
    // With d (0,0,1) and up (0,1,0), r is (-1,0,0) and u is (0,1,0), so up is unchanged.
    QVector3D r = cross(direction_, up_);
    if (isZero(r))
        r = direction_ + kPerturb;
    QVector3D u = cross(r, direction_);
    if (isZero(u)) // direction along (1,2,3) itself
        u = cross(cross(direction_, QVector3D(0, 0, 1)), direction_);
    up_ = normalised(u, QVector3D(0, 1, 0));
}

void Object3D::setUp(const QVector3D& u)
{
    up_ = normalised(u, QVector3D(0, 1, 0));
    // This mirrors setDirection with the roles swapped: up is kept and the direction is rebuilt in
    // the plane of the old direction.
    QVector3D r = cross(direction_, up_);
    if (isZero(r))
        r = up_ + kPerturb;
    QVector3D d = cross(up_, r);
    if (isZero(d))
        d = cross(up_, cross(QVector3D(0, 0, 1), up_));
    direction_ = normalised(d, QVector3D(0, 0, 1));
}

// Setting one component renormalises the whole vector. For example, setDirX(1) on (0,0,1) gives
// (0.707,0,0.707), with up staying (0,1,0).
void Object3D::setDirX(float v) { QVector3D d = direction_; d.setX(v); setDirection(d); }
void Object3D::setDirY(float v) { QVector3D d = direction_; d.setY(v); setDirection(d); }
void Object3D::setDirZ(float v) { QVector3D d = direction_; d.setZ(v); setDirection(d); }
void Object3D::setUpX(float v) { QVector3D u = up_; u.setX(v); setUp(u); }
void Object3D::setUpY(float v) { QVector3D u = up_; u.setY(v); setUp(u); }
void Object3D::setUpZ(float v) { QVector3D u = up_; u.setZ(v); setUp(u); }

QVector3D Object3D::right() const
{
    // With the default frame, up (0,1,0) x direction (0,0,1) is (1,0,0).
    return normalised(cross(up_, direction_), QVector3D(1, 0, 0));
}

void Object3D::turn(float deg)
{
    // The stored angle only adds up the requests for the set...Angle differences. The frame itself
    // rotates by this step alone, and up does not change.
    turnAngle_ += deg;
    // The old vector is the fallback when the rotated one is not finite, for example when deg is
    // NaN.
    direction_ = normalised(rotated(direction_, up_, deg), direction_);
}

void Object3D::pitch(float deg)
{
    pitchAngle_ += deg;
    // The axis d x up equals minus right, so a positive pitch tilts the direction toward up:
    // (0,0,1) by 90 degrees becomes (0,1,0).
    const QVector3D axis = cross(direction_, up_);
    direction_ = normalised(rotated(direction_, axis, deg), direction_);
    up_ = normalised(rotated(up_, axis, deg), up_);
}

void Object3D::roll(float deg)
{
    rollAngle_ += deg;
    up_ = normalised(rotated(up_, direction_, deg), up_);
}

QMatrix4x4 Object3D::localMatrix() const
{
    const QVector3D x = right();
    // QMatrix4x4 takes its values row by row, so each vector fills a column.
    return QMatrix4x4(x.x(), up_.x(), direction_.x(), position_.x(),
                      x.y(), up_.y(), direction_.y(), position_.y(),
                      x.z(), up_.z(), direction_.z(), position_.z(),
                      0, 0, 0, 1);
}

QMatrix4x4 Object3D::worldMatrix() const
{
    QMatrix4x4 m = localMatrix();
    // Interface ancestors are skipped. Every other kind is an Object3D, which is what makes the
    // cast valid. Nearer parents multiply first.
    for (const Object* p = parent(); p; p = p->parent())
        if (!p->isHud())
            m = static_cast<const Object3D*>(p)->localMatrix() * m;
    return m;
}

QVector3D Object3D::worldPosition() const
{
    // Column 3 of the matrix holds the translation.
    return worldMatrix().column(3).toVector3D();
}

// ---- Camera ----

QMatrix4x4 Camera::viewMatrix() const
{
    // Taking eye, direction and up from the world matrix makes the camera follow any 3D parents it
    // has.
    const QMatrix4x4 w = worldMatrix();
    const QVector3D eye = w.column(3).toVector3D();
    const QVector3D dir = w.column(2).toVector3D();
    const QVector3D up = w.column(1).toVector3D();
    QMatrix4x4 v;
    v.lookAt(eye, eye + dir, up);
    return v;
}

QMatrix4x4 Camera::projectionMatrix(float width, float height) const
{
    QMatrix4x4 p;
    // A zero, negative or NaN size returns the identity matrix.
    if (!(width > 0) || !(height > 0))
        return p;
    const float maxDim = std::max(width, height);
    // t is the near-plane half-extent of the larger side, since fov/360 times pi is half the angle
    // in radians. For 800x600 with fov 90 and near 0.05, x spans plus or minus 0.05 and y plus or
    // minus 0.0375.
    const float t = float(std::tan(double(fov_) * M_PI / 360.0)) * near_;
    p.frustum(-t * width / maxDim, t * width / maxDim, -t * height / maxDim, t * height / maxDim, near_, farPlane());
    return p;
}

// ---- HudText ----

void HudText::setColor(float r, float g, float b, float a)
{
    // NaN and infinities become 0. All other values are clamped to 0..1.
    auto c = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    color_ = QVector4D(c(r), c(g), c(b), c(a));
}

// ---- Mesh ----

void Mesh::loadFromFile(const QString& path)
{
    // The load comes first, so if it throws, both data_ and fileName_ keep their old values.
    data_ = scene().meshes().load(path);
    fileName_ = path;
}

// ---- Scene ----

Scene::Scene()
{
    root_ = new Dummy(*this);
    // The root is created without attach, so it is counted here. Its destructor's forget brings
    // the count back down to 0.
    objectCount_ = 1;
}

Scene::~Scene()
{
    // Deleting the root deletes the whole tree, while this scene's members are still alive for
    // forget to update.
    delete root_;
}

void Scene::attach(Object* obj, Object* parent)
{
    if (!parent)
        parent = root_;
    obj->parent_ = parent;
    parent->children_.push_back(obj);
    ++objectCount_;
}

void Scene::freeObject(Object* obj)
{
    // Null and the root are ignored, so the root lives exactly as long as the scene.
    if (!obj || obj == root_)
        return;
    if (Object* p = obj->parent_) {
        // Levels free their objects newest first: searching from the back
        // makes each free of a long child list cost nothing to find and shift.
        auto& s = p->children_;
        auto it = std::find(s.rbegin(), s.rend(), obj);
        // std::next(it).base() turns the reverse iterator into a forward iterator at the same
        // element.
        s.erase(std::next(it).base());
        obj->parent_ = nullptr;
    }
    delete obj;
}

void Scene::forget(Object* obj)
{
    --objectCount_;
    // Clearing the camera here means camera() never points at a freed object.
    if (obj == camera_)
        camera_ = nullptr;
}

} // namespace mf::scene
