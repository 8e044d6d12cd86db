#pragma once

// A platform that keeps its files in memory: for running scenario_tool
// in-process (tests and the fuzz target) without touching the disk.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/piattaforma.h"
#include "files/sostituzione_file.h"

class piattaforma_memoria final : public piattaforma {
public:
    std::map<std::string, std::string> file;
    std::vector<std::string> operazioni;  // "verb path", in order
    std::string guasto_in_scrittura;      // a file whose writing fails (its temporary file's creation)
    int blocchi = 0;                      // folder locks taken

    std::string cartella_programma() override { return "/memoria"; }
    std::string unisci_percorso(const std::string& cartella, const std::string& nome) override {
        return cartella + "/" + nome;
    }
    bool esiste_file(const std::string& percorso) override {
        const std::lock_guard<std::mutex> chiave(in_uso_);
        return file.count(percorso) != 0;
    }
    using piattaforma::leggi_file;
    std::string leggi_file(const std::string& percorso, const limite_lettura& limite) override {
        const std::lock_guard<std::mutex> chiave(in_uso_);
        operazioni.push_back("leggi " + percorso);
        auto it = file.find(percorso);
        if (it == file.end()) throw errore_file("read", percorso, "No such file");
        if (it->second.size() > limite.byte_massimi)
            throw errore_file("read", percorso,
                              "it holds " + std::to_string(it->second.size()) + " bytes; " + limite.cosa +
                                  " may hold at most " + std::to_string(limite.byte_massimi) + " bytes");
        return it->second;
    }
    std::unique_ptr<file_in_scrittura> crea_file(const std::string& percorso) override {
        const std::lock_guard<std::mutex> chiave(in_uso_);
        operazioni.push_back("crea " + percorso);
        const auto barra = percorso.rfind('/');
        const auto bersaglio = bersaglio_temporaneo(percorso.substr(barra == std::string::npos ? 0 : barra + 1));
        if (percorso == guasto_in_scrittura ||
            (bersaglio && percorso.substr(0, barra + 1) + *bersaglio == guasto_in_scrittura))
            throw errore_file("create", percorso, "Disk full");
        if (!file.emplace(percorso, std::string()).second)
            throw errore_file("create", percorso, "something already stands at that name");
        return std::make_unique<scrittura>(*this, percorso);
    }
    void rinomina_file(const std::string& da, const std::string& a) override {
        const std::lock_guard<std::mutex> chiave(in_uso_);
        operazioni.push_back("rinomina " + a);
        file[a] = file.at(da);
        file.erase(da);
    }
    std::string cartella_di(const std::string& percorso) override {
        const auto barra = percorso.rfind('/');
        return barra == std::string::npos ? "." : percorso.substr(0, barra);
    }
    void sincronizza_cartella(const std::string& cartella) override {
        const std::lock_guard<std::mutex> chiave(in_uso_);
        operazioni.push_back("sincronizza_cartella " + cartella);
    }
    // Folders are only the paths of their files here.
    void crea_cartella(const std::string&) override {}
    void elimina_file(const std::string& percorso) override {
        const std::lock_guard<std::mutex> chiave(in_uso_);
        operazioni.push_back("elimina " + percorso);
        file.erase(percorso);
    }
    bool di_altro_utente(const std::string&) override { return false; }
    std::vector<std::string> elenca_cartella(const std::string& cartella) override {
        const std::lock_guard<std::mutex> chiave(in_uso_);
        std::vector<std::string> nomi;
        const std::string prefisso = cartella + "/";
        for (const auto& [percorso, byte] : file)
            if (percorso.starts_with(prefisso) && percorso.find('/', prefisso.size()) == std::string::npos)
                nomi.push_back(percorso.substr(prefisso.size()));
        return nomi;
    }
    std::unique_ptr<blocco_cartella> blocca_cartella(const std::string&, std::chrono::milliseconds) override {
        ++blocchi;
        return std::make_unique<blocco_cartella>();
    }
    void mostra_attesa(const std::string&, const std::string&) override {}
    void messaggio(const std::string&) override {}

private:
    // On a long route compile writes the plan's file and the others from two threads.
    std::mutex in_uso_;
    struct scrittura final : file_in_scrittura {
        scrittura(piattaforma_memoria& p, std::string percorso) : p(p), percorso(std::move(percorso)) {}
        void scrivi(std::string_view byte) override {
            const std::lock_guard<std::mutex> chiave(p.in_uso_);
            p.file[percorso] += byte;
        }
        void sincronizza() override {
            const std::lock_guard<std::mutex> chiave(p.in_uso_);
            p.operazioni.push_back("sincronizza " + percorso);
        }
        void chiudi() override {}
        piattaforma_memoria& p;
        std::string percorso;
    };
};
