#include "media.h"
namespace pack::media {


void addThings(Jobs&, const PictureTable&) {}
void addPortraits(Jobs&) {}
void addMeshes(Jobs&) {}
void addSounds(Jobs&) {}
void addMusic(Jobs&) {}
}
