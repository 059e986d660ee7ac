// lumicraft-8bf-runner: loads one image-filter plug-in module and runs it for the program that
// started it, so a plug-in that crashes or misbehaves takes only this process down. The program
// passes the message socket as descriptor 3 and the shared image block as descriptor 4.

#include <signal.h>
#include <sys/prctl.h>

#include "program/8bf_runner/runner_session.h"

int main() {
    // Ends with the program even when the program could not say goodbye.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::signal(SIGPIPE, SIG_IGN);
    RunnerSession session(3, 4);
    return session.serve();
}
