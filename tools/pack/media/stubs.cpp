#include "media.h"
namespace pack::media {

void addInterface(Jobs&) {}
void addThings(Jobs&, const PictureTable&) {}
void addPortraits(Jobs&) {}
void addMeshes(Jobs&) {}
void addSounds(Jobs&) {}
void addMusic(Jobs&) {}
}
