#include "tests/real/RealSetup.h"

#include "tests/real/Sha256.h"
#include "tests/real/UnixCommand.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

const char* const kServersVariable = "EMPTYTRIGGER_REAL_SERVERS";
const char* const kClientsVariable = "EMPTYTRIGGER_REAL_CLIENTS";

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

struct Section {
    std::string name;
    std::map<std::string, std::string> values;  // keys in lower case

    std::string Value(const std::string& key) const
    {
        const auto found = values.find(Lower(key));
        return found == values.end() ? std::string() : found->second;
    }
};

// The sections in file order; nullopt when the file cannot be read. A
// line that is neither a section, a key=value pair, a comment nor blank
// is noted in `errors`.
std::optional<std::vector<Section>> ReadIni(const std::filesystem::path& file, std::vector<std::string>& errors)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::vector<Section> sections;
    std::string line;
    int number = 0;
    while (std::getline(stream, line)) {
        ++number;
        const std::string text = Trimmed(line);
        if (text.empty() || text[0] == ';' || text[0] == '#')
            continue;
        if (text.front() == '[' && text.back() == ']') {
            sections.push_back({Trimmed(text.substr(1, text.size() - 2)), {}});
            continue;
        }
        const auto equals = text.find('=');
        if (equals == std::string::npos || sections.empty()) {
            errors.push_back(file.string() + ":" + std::to_string(number) +
                             ": neither a section nor key=value: " + text);
            continue;
        }
        sections.back().values[Lower(Trimmed(text.substr(0, equals)))] = Trimmed(text.substr(equals + 1));
    }
    return sections;
}

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

bool IsSharedObject(const std::string& name)
{
    const std::string lower = Lower(name);
    return lower.ends_with(".so") || lower.find(".so.") != std::string::npos;
}

void ReadServers(const std::filesystem::path& file, RealMatrix& matrix, std::vector<RealServer>& servers)
{
    const auto sections = ReadIni(file, matrix.errors);
    if (!sections) {
        matrix.errors.push_back(std::string(kServersVariable) + " names " + file.string() + ", which cannot be read");
        return;
    }
    for (const Section& section : *sections) {
        RealServer server;
        server.name = section.name;
        server.generation = section.Value("Generation");
        server.user = section.Value("User");
        server.password = section.Value("Password");
        server.folder = section.Value("Folder");
        server.client = section.Value("Client");
        server.isql = section.Value("Isql");
        server.version = section.Value("Version");
        const std::string host = section.Value("Host");
        const auto slash = host.find('/');
        server.host = host.substr(0, slash);
        if (slash != std::string::npos) {
            const std::string port = host.substr(slash + 1);
            if (port.empty() || port.find_first_not_of("0123456789") != std::string::npos || port.size() > 5) {
                matrix.errors.push_back(file.string() + " [" + section.name + "]: Host=" + host +
                                        " is not host or host/port");
                continue;
            }
            server.port = std::stoi(port);
        }
        std::vector<std::string> missing;
        for (const auto& [key, value] : {std::pair<const char*, const std::string*>{"Generation", &server.generation},
                                         {"Host", &server.host},
                                         {"User", &server.user},
                                         {"Password", &server.password},
                                         {"Folder", &server.folder}}) {
            if (value->empty())
                missing.push_back(key);
        }
        if (!missing.empty()) {
            std::string keys;
            for (const std::string& key : missing)
                keys += (keys.empty() ? "" : ", ") + key;
            matrix.errors.push_back(file.string() + " [" + section.name + "] lacks " + keys);
            continue;
        }
        servers.push_back(server);
    }
    if (servers.empty() && matrix.errors.empty())
        matrix.errors.push_back(file.string() + " holds no server");
}

// The clients of clients.ini that this tree takes; `skipped` says why none.
std::vector<RealClient> ReadClients(const std::filesystem::path& folder, const RealTree& tree, RealMatrix& matrix)
{
    const std::filesystem::path file = folder / "clients.ini";
    const auto sections = ReadIni(file, matrix.errors);
    if (!sections) {
        matrix.errors.push_back(std::string(kClientsVariable) + " names " + folder.string() +
                                ", which holds no readable clients.ini");
        return {};
    }
    std::vector<RealClient> clients;
    for (const Section& section : *sections) {
        RealClient client;
        client.name = section.name;
        client.path = (folder / std::filesystem::path(section.name)).make_preferred();
        client.label = section.Value("Client");
        client.generation = section.Value("Generation");
        client.processor = Lower(section.Value("Processor"));
        client.sha256 = Lower(section.Value("Sha256"));
        if (client.generation.empty() || client.sha256.empty() ||
            (client.processor != "x86" && client.processor != "x64")) {
            matrix.errors.push_back(file.string() + " [" + section.name +
                                    "] needs Generation, Sha256 and Processor (x86 or x64)");
            continue;
        }
        const bool dll = Lower(section.name).ends_with(".dll");
        const bool so = IsSharedObject(section.name);
        if ((tree.windows ? dll : so) && client.processor == tree.processor)
            clients.push_back(client);
    }
    if (clients.empty()) {
        matrix.skipped.push_back(std::string("the real client libraries: ") + file.string() + " lists no " +
                                 (tree.windows ? "Windows DLL" : ".so library") + " for " + tree.processor);
    }
    return clients;
}

RealMatrix LoadMatrix(const RealTree& tree)
{
    RealMatrix matrix;
    const std::string serversFile = Variable(kServersVariable);
    if (serversFile.empty()) {
        matrix.skipped.push_back(std::string("set ") + kServersVariable +
                                 " to an INI file of real servers to run this suite (docs/testing.md)");
        return matrix;
    }
    std::vector<RealServer> servers;
    ReadServers(FromUnixPath(serversFile), matrix, servers);

    std::vector<RealClient> clients;
    if (tree.systemClient)
        clients.push_back(*tree.systemClient);
    if (!tree.windows) {
        for (const RealServer& server : servers) {
            if (server.client.empty())
                continue;
            RealClient own;
            own.name = server.name + " own client";
            own.path = server.client;
            own.label = server.version.empty() ? server.generation : server.version;
            own.generation = server.generation;
            own.processor = tree.processor;
            clients.push_back(own);
        }
    }
    const std::string clientsFolder = Variable(kClientsVariable);
    if (clientsFolder.empty()) {
        matrix.skipped.push_back(std::string("the real client libraries: set ") + kClientsVariable +
                                 " to a folder holding clients.ini (docs/testing.md)");
    } else {
        for (RealClient& client : ReadClients(FromUnixPath(clientsFolder), tree, matrix))
            clients.push_back(client);
    }
    if (!matrix.errors.empty())
        return matrix;
    for (const RealClient& client : clients) {
        for (const RealServer& server : servers)
            matrix.combinations.push_back({client, server});
    }
    return matrix;
}

std::string Identifier(const std::string& text)
{
    std::string name;
    for (unsigned char c : text) {
        if (std::isalnum(c))
            name += static_cast<char>(c);
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name;
}

}  // namespace

std::string RealServer::DatabaseString(const std::string& path) const
{
    return host + "/" + std::to_string(port) + ":" + path;
}

void PrintTo(const RealCombination& combination, std::ostream* out)
{
    *out << combination.client.label << " (" << combination.client.generation << ") on " << combination.server.name
         << " (" << combination.server.generation << ")";
}

const RealMatrix& TheRealMatrix(const RealTree& tree)
{
    static const RealMatrix matrix = LoadMatrix(tree);
    return matrix;
}

std::string CaseName(const RealCombination& combination)
{
    return Identifier(combination.client.name) + "_on_" + Identifier(combination.server.name);
}

std::optional<std::string> RefusalToLoad(const RealClient& client)
{
    if (client.sha256.empty())
        return std::nullopt;
    const std::optional<std::string> actual = FileSha256Hex(client.path);
    if (!actual)
        return "refusing " + client.path.string() + ": it cannot be read";
    if (*actual != client.sha256) {
        return "refusing to load " + client.path.string() + ": its SHA-256 is " + *actual + ", clients.ini records " +
               client.sha256 + " for it";
    }
    return std::nullopt;
}

std::vector<std::filesystem::path> Companions(const RealClient& client)
{
    std::vector<std::filesystem::path> companions;
    if (client.sha256.empty())
        return companions;
    const std::string own = Lower(client.path.filename().string());
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(client.path.parent_path(), error)) {
        const std::string name = Lower(entry.path().filename().string());
        if (entry.is_regular_file() && name != own && name.ends_with(Lower(client.path.extension().string())))
            companions.push_back(entry.path());
    }
    std::sort(companions.begin(), companions.end());
    return companions;
}
