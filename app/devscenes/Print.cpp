/*
 * Polls the input each frame and raises the event with a newly built record, keeping no state.
 */
#include "app/devscenes/Print.h"

#include "platform/input/input.h"
#include "platform/loop/engine.h"

namespace arl::app {

void Print::Update() {
    if (engine().input().anyKeyWentDown()) m_MyEvent.invoke(HitEventArgs(50.0f, false));
}

void Print::describe(Reflector& r) { r("m_MyEvent", m_MyEvent); }

}  // namespace arl::app
