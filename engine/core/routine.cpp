/*
 * Each awaiter writes its wait into the routine's control block: a kind, the issuing frame and,
 * for timed or physics waits, an end point. Nothing here resumes the routine, and the promise's
 * control block must be set before the body first awaits.
 */
#include "engine/core/routine.h"

#include "engine/core/world.h"

namespace cr {

static RoutineCtl& ctlOf(Routine::Handle h) { return *h.promise().ctl; }

void WaitSeconds::await_suspend(Routine::Handle h) const {
    RoutineCtl& c = ctlOf(h);
    c.kind = WaitKind::Seconds;
    c.issuedFrame = c.world->time().frameCount;
    // Stored as an absolute time: 6 seconds requested at 10 gives 16.
    c.until = c.world->time().time + seconds;
}

void WaitRealtime::await_suspend(Routine::Handle h) const {
    RoutineCtl& c = ctlOf(h);
    c.kind = WaitKind::Realtime;
    c.issuedFrame = c.world->time().frameCount;
    c.until = c.world->time().unscaledTime + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    RoutineCtl& c = ctlOf(h);
    c.kind = WaitKind::NextFrame;
    c.issuedFrame = c.world->time().frameCount;
}

void NextPhysicsStep::await_suspend(Routine::Handle h) const {
    RoutineCtl& c = ctlOf(h);
    c.kind = WaitKind::PhysicsStep;
    c.issuedFrame = c.world->time().frameCount;
    c.until = static_cast<double>(c.world->time().physicsSteps);
}

}  // namespace cr
