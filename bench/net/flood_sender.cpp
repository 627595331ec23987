// The floods of the memory and Wine log benchmarks (bench/flood_memory_bench.py,
// bench/wine_log_bench.py): `count` datagrams of one kind of content to one address, as fast as the
// socket takes them or at `rate` a second. Ordinary unicast from the sending host's own stack; the
// benchmarks run it on a test host of their own.
//
//   flood_sender ADDRESS PORT COUNT KIND [RATE [SEED]]      (RATE 0: as fast as it goes)
//
// KIND: short (numbered 20-byte lines), control (496 control bytes, each shown as a mark),
// long (9,000 letters: longer than the receiver's buffer, cut and marked), combining (valid UTF-8,
// one letter under about 4,000 combining marks) or random (random bytes of random length up to
// 9,000, from a pool made from the seed). Prints "sent N in S s" when done.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t poolSize = 1024;
constexpr std::size_t longest = 9000;

std::vector<std::string> pool(std::string_view kind, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::string> texts;
    if (kind == "control") {
        std::string text;
        for (std::size_t i = 0; i < 496; ++i)
            text += static_cast<char>(i % 32 == 31 ? 0x7f : i % 32);
        texts.push_back(text);
    } else if (kind == "long") {
        std::string text(longest, 'x');
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char>('a' + i % 26);
        texts.push_back(text);
    } else if (kind == "combining") {
        std::string text = "a";
        while (text.size() + 2 <= 8000)
            text += "\xcc\x81"; // U+0301, a combining acute accent
        texts.push_back(text);
    } else if (kind == "random") {
        std::uniform_int_distribution<std::size_t> length(0, longest);
        std::uniform_int_distribution<int> byte(0, 255);
        for (std::size_t i = 0; i < poolSize; ++i) {
            std::string text(length(random), '\0');
            for (auto& c : text)
                c = static_cast<char>(byte(random));
            texts.push_back(std::move(text));
        }
    }
    return texts;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fputs("usage: flood_sender ADDRESS PORT COUNT KIND [RATE [SEED]]\n", stderr);
        return 2;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(std::atoi(argv[2])));
    if (::inet_pton(AF_INET, argv[1], &to.sin_addr) != 1) {
        std::fprintf(stderr, "not an IPv4 address: %s\n", argv[1]);
        return 2;
    }
    const long count = std::atol(argv[3]);
    const std::string_view kind = argv[4];
    const double rate = argc > 5 ? std::atof(argv[5]) : 0;
    const auto texts = pool(kind, argc > 6 ? static_cast<unsigned>(std::atoi(argv[6])) : 1);
    if (texts.empty() && kind != "short") {
        std::fprintf(stderr, "unknown kind: %s\n", argv[4]);
        return 2;
    }
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    const auto start = std::chrono::steady_clock::now();
    long sent = 0;
    char line[32];
    // Paced in ticks of about a millisecond (a sleep per datagram would cap the rate at the
    // timer's): each tick sends what is due by then.
    const long perTick = std::max(1L, static_cast<long>(rate / 1000));
    for (long i = 0; i < count; ++i) {
        if (rate > 0 && i % perTick == 0)
            std::this_thread::sleep_until(
                start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(i / rate)));
        std::string_view payload;
        if (texts.empty()) {
            std::snprintf(line, sizeof line, "flood %014ld", i % 100000000000000L);
            payload = line;
        } else {
            payload = texts[static_cast<std::size_t>(i) % texts.size()];
        }
        if (::sendto(s, payload.data(), payload.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                     sizeof to) >= 0)
            ++sent;
    }
    const double taken =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::close(s);
    std::printf("sent %ld in %.2f s\n", sent, taken);
    return 0;
}
