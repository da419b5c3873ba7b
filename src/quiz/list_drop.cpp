/*
 * Each update hands a list file opened through input to OWLCustomList::open, which loads the quiz
 * scene.
 */
#include "quiz/list_drop.h"

#include "platform/input/input.h"
#include "quiz/custom_list.h"

namespace Owlery {

namespace {
const zw::Registration<OWLListDrop> reg{"OWLListDrop"};
}

void OWLListDrop::Update() {
    if (const zw::OpenedFile* file = zw::Input::fileOpened()) OWLCustomList::open(*file);
}

}  // namespace Owlery
