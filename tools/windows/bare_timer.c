/* The pace of a bare 1 ms waitable timer, the ceiling for Quintape's steps
 * per second at Set > Timer 1 on this Windows (or Wine): one thread waiting
 * for a periodic high-resolution timer, nothing else. Prints the wake-ups a
 * second over the given seconds (default 5).
 *
 *   bare_timer.exe [SECONDS]
 */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? atoi(argv[1]) : 5;
    if (seconds < 1 || seconds > 3600) {
        fprintf(stderr, "bare_timer: SECONDS is from 1 to 3600\n");
        return 2;
    }
    HANDLE timer = CreateWaitableTimerExW(NULL, NULL, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                          TIMER_ALL_ACCESS);
    if (timer == NULL)
        timer = CreateWaitableTimerExW(NULL, NULL, 0, TIMER_ALL_ACCESS);
    if (timer == NULL) {
        fprintf(stderr, "bare_timer: cannot create a timer (error %lu)\n", GetLastError());
        return 1;
    }
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER due;
    due.QuadPart = -10000; /* 1 ms from now, in 100 ns */
    if (!SetWaitableTimer(timer, &due, 1, NULL, NULL, FALSE)) {
        fprintf(stderr, "bare_timer: cannot set the timer (error %lu)\n", GetLastError());
        return 1;
    }
    QueryPerformanceCounter(&start);
    const LONGLONG end = start.QuadPart + frequency.QuadPart * seconds;
    long wakes = 0;
    do {
        if (WaitForSingleObject(timer, 1000) != WAIT_OBJECT_0) {
            fprintf(stderr, "bare_timer: the timer did not fire within a second\n");
            return 1;
        }
        ++wakes;
        QueryPerformanceCounter(&now);
    } while (now.QuadPart < end);
    const double elapsed = (double)(now.QuadPart - start.QuadPart) / (double)frequency.QuadPart;
    printf("Bare 1 ms waitable timer: %.0f wake-ups/s over %.1f s\n", wakes / elapsed, elapsed);
    CancelWaitableTimer(timer);
    CloseHandle(timer);
    return 0;
}
