/*
 * Empty job registrars: each takes a Jobs and adds nothing.
 */
#include "media.h"
namespace pack::media {



void addPortraits(Jobs&) {}
void addMeshes(Jobs&) {}
void addSounds(Jobs&) {}
void addMusic(Jobs&) {}
}
