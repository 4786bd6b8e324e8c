// A slow link on loopback, for benchmarks: listens on a port, forwards each
// connection to a server, and hands every piece of data on in each direction
// only after a fixed one-way delay, in order. It counts round trips: a piece
// from the client that follows a piece from the server (or opens the
// connection) starts one. The count, summed over all connections, is written
// to a file each time it changes, for the benchmark to read between runs.
//
//   link-proxy LISTEN_PORT SERVER_PORT DELAY_MS COUNT_FILE
//
// Runs until killed. tc's netem would do the delay in the kernel, but it is
// not on every machine; this needs nothing but sockets.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds delay;
std::string countFile;
std::atomic<long> roundTrips{0};
std::mutex countMutex;

void WriteCount()
{
    const std::lock_guard lock(countMutex);
    if (FILE* file = std::fopen(countFile.c_str(), "w")) {
        std::fprintf(file, "%ld\n", roundTrips.load());
        std::fclose(file);
    }
}

// One direction of one connection: what was read waits in the queue until
// its time has come.
class Pipe {
public:
    Pipe(int from, int to, bool fromClient, std::atomic<int>& lastSender)
        : from_(from), to_(to), fromClient_(fromClient), lastSender_(lastSender)
    {
    }

    void Read()
    {
        char buffer[65536];
        while (true) {
            const ssize_t got = read(from_, buffer, sizeof buffer);
            if (got <= 0)
                break;
            // The client speaks again after the server answered: a new round trip.
            const int sender = fromClient_ ? 1 : 2;
            if (lastSender_.exchange(sender) != sender && fromClient_) {
                ++roundTrips;
                WriteCount();
            }
            const std::lock_guard lock(mutex_);
            queue_.push_back({Clock::now() + delay, std::string(buffer, static_cast<std::size_t>(got))});
            ready_.notify_one();
        }
        const std::lock_guard lock(mutex_);
        ended_ = true;
        ready_.notify_one();
    }

    void Write()
    {
        while (true) {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return !queue_.empty() || ended_; });
            if (queue_.empty())
                break;
            auto [due, bytes] = queue_.front();
            queue_.pop_front();
            lock.unlock();
            std::this_thread::sleep_until(due);
            for (std::size_t at = 0; at < bytes.size();) {
                const ssize_t sent = write(to_, bytes.data() + at, bytes.size() - at);
                if (sent <= 0)
                    return Close();
                at += static_cast<std::size_t>(sent);
            }
        }
        Close();
    }

private:
    void Close() { shutdown(to_, SHUT_WR); }

    struct Piece {
        Clock::time_point due;
        std::string bytes;
    };
    int from_;
    int to_;
    bool fromClient_;
    std::atomic<int>& lastSender_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Piece> queue_;
    bool ended_ = false;
};

int Connect(int port)
{
    const int server = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(server);
        return -1;
    }
    return server;
}

void Serve(int client, int serverPort)
{
    const int server = Connect(serverPort);
    if (server < 0) {
        close(client);
        return;
    }
    const int on = 1;
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    std::atomic<int> lastSender{0};
    Pipe up(client, server, true, lastSender);
    Pipe down(server, client, false, lastSender);
    std::thread threads[] = {std::thread([&] { up.Read(); }), std::thread([&] { up.Write(); }),
                             std::thread([&] { down.Read(); }), std::thread([&] { down.Write(); })};
    for (std::thread& thread : threads)
        thread.join();
    close(client);
    close(server);
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: link-proxy LISTEN_PORT SERVER_PORT DELAY_MS COUNT_FILE\n");
        return 2;
    }
    const int listenPort = std::atoi(argv[1]);
    const int serverPort = std::atoi(argv[2]);
    delay = std::chrono::milliseconds(std::atoi(argv[3]));
    countFile = argv[4];
    WriteCount();

    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(listenPort));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 64) != 0) {
        std::perror("link-proxy");
        return 1;
    }
    while (true) {
        const int client = accept(listener, nullptr, nullptr);
        if (client >= 0)
            std::thread(Serve, client, serverPort).detach();
    }
}
