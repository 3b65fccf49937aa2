// The floor the start-up figures are held against: the least an SDL2 program does to show a
// frame. It opens a window (hidden on the offscreen driver with --headless, as the game does),
// makes a renderer of the kind the game would (accelerated, or software with --software),
// clears and presents one frame, prints "state frame 1", then its peak resident memory as
// "memory peak_rss_kb N", and ends.
#include <SDL.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    bool headless = false, software = false;
    int width = 480, height = 800;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) headless = true;
        if (std::strcmp(argv[i], "--software") == 0) software = true;
        if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            std::sscanf(argv[++i], "%dx%d", &width, &height);
        }
    }
    if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, software ? "dummy" : "offscreen");
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, headless ? SDL_WINDOW_HIDDEN : 0);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1,
                                    software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED)
               : nullptr;
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::printf("state frame 1\n");
    std::fflush(stdout);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("memory peak_rss_kb %ld\n", usage.ru_maxrss);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
