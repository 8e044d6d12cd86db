#include "strumento.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <span>
#include <system_error>

#include "comandi.h"
#include "files/nomi_file.h"
#include "files/sostituzione_file.h"
#include "files/windows1252.h"
#include "platform/percorso_utf8.h"
#include "platform/stati_uscita.h"
#include "json.h"
#include "output/lettura_binari.h"
#include "reader/ascii.h"

namespace {

constexpr std::size_t lunghezza_massima_nome = 64;

// One option of a command: its name, the word for its value (none: the
// option stands alone) and one line saying what it does.
struct opzione_comando {
    std::string_view nome;
    std::string_view valore;
    std::string_view spiegazione;
};

// Every command once: its usage line, what it does, its options and an example.
struct uso_comando {
    std::string_view nome;
    std::string_view riga;
    std::string_view descrizione;
    std::span<const opzione_comando> opzioni;
    std::string_view esempio;
};

using o = opzione_comando;
constexpr o sorgenti[] = {{"--line", "FILE", "the line source"}, {"--train-source", "FILE", "the train source"}};
constexpr o nomi_obbligatori[] = {{"--route", "NAME", "the route name (1 to 64 ASCII letters, digits, '_', '-', '.')"},
                                  {"--train", "NUMBER", "the train number (the same characters)"}};

constexpr o opzioni_sources[] = {
    {"--out", "DIR", "the folder to write them in, made when missing (default: the current folder)"},
    {"--force", "", "replace sources that stand there already"}};
constexpr o opzioni_new[] = {
    nomi_obbligatori[0], nomi_obbligatori[1],
    {"--out", "DIR", "the folder to write them in, made when missing (default: the current folder)"},
    {"--force", "", "replace sources that stand there already"}};
constexpr o opzioni_compile[] = {
    sorgenti[0], sorgenti[1], nomi_obbligatori[0], nomi_obbligatori[1],
    {"--out", "DIR", "the folder for the three files, made when missing (default: the current folder)"},
    {"--no-plan", "", "leave the plan file NAME_linea.dat out"},
    {"--strict", "", "exit with status 2 on a warning too"}};
constexpr o opzioni_check[] = {
    sorgenti[0], sorgenti[1],
    {"--route", "NAME", "the route name the stamps are computed from (default: check)"},
    {"--train", "NUMBER", "the train number the stamps are computed from (default: 0)"},
    {"--strict", "", "exit with status 2 on a warning too"},
    {"--json", "", "print the problems as JSON, with their lines, columns, codes and names"}};
constexpr o opzioni_dump[] = {{"--json", "", "the whole file as JSON, with the model's field names"},
                              {"--all", "", "every record, cell and plan metre, not only those that hold anything"}};
constexpr o editore = {"--editor", "vscode|none|TEMPLATE",
                       "how a row's link opens it: in VS Code (the default), not at all, or by a URL template "
                       "with {file} and {line}"};
constexpr o cartella_compilata = {"--dir", "DIR", "the folder of the compiled files (default: the current folder)"};
constexpr o opzioni_plot[] = {nomi_obbligatori[0], nomi_obbligatori[1], cartella_compilata,
                              {"--out", "FILE.svg", "the picture to write (default: DIR/NAME_NUMBER.svg)"}};
constexpr o opzioni_view[] = {nomi_obbligatori[0],
                              nomi_obbligatori[1],
                              cartella_compilata,
                              {"--line", "FILE", "the line source, to compile in memory instead"},
                              {"--train-source", "FILE", "the train source, to compile in memory instead"},
                              {"--out", "FILE.html", "the page to write (default: NAME_NUMBER.html)"},
                              editore};
constexpr o opzioni_watch[] = {
    sorgenti[0], sorgenti[1], nomi_obbligatori[0], nomi_obbligatori[1],
    {"--out", "DIR", "the folder for the files, the page and its data, made when missing (default: the current folder)"},
    editore};
constexpr o opzioni_decompile[] = {
    nomi_obbligatori[0], nomi_obbligatori[1], cartella_compilata,
    {"--out", "DIR", "the folder to write the sources in, made when missing (default: the current folder)"},
    {"--force", "", "replace sources that stand there already"}};
constexpr o opzioni_lsp[] = {{"--stdio", "", "speak on standard input and output, as it always does (clients add it)"}};

// Every option also takes the form --option=value; after "--" nothing is an option.
constexpr uso_comando usi[] = {
    {"sources", "  scenario_tool sources [--out DIR] [--force]\n",
     "Writes the embedded scenario's line and train sources, byte for byte as the builder writes them.",
     opzioni_sources, "scenario_tool sources --out myroute"},
    {"new", "  scenario_tool new --route NAME --train NUMBER [--out DIR] [--force]\n",
     "Writes a starting pair of sources for a new scenario, NAME_linea.txt and NAME_NUMBER-.txt: one row of every "
     "kind on a 10 km route, each with a comment naming its fields, that check passes without a word.",
     opzioni_new, "scenario_tool new --route Colle --train 4021 --out myroute"},
    {"compile",
     "  scenario_tool compile --line FILE --train-source FILE --route NAME --train NUMBER [--out DIR] [--no-plan]"
     " [--strict]\n",
     "Compiles the two sources into the plan NAME_linea.dat, the record table NAME_NUMBER.sim and the cell track "
     "NAME_NUMBER.dat, and prints each problem at its row. Status: 0 none, 2 an error (the files are written), 3 a "
     "reserved header field taken (no file), 1 a file or name problem or no cells.",
     opzioni_compile,
     "scenario_tool compile --line Valdesca_Morlano_linea.txt --train-source Valdesca_Morlano_52816-.txt "
     "--route Colle --train 4021 --out out"},
    {"check",
     "  scenario_tool check --line FILE --train-source FILE [--route NAME --train NUMBER] [--strict] [--json]\n",
     "Lists every error and warning of both sources in one run and writes no file. Status: 0 none, 2 an error, "
     "1 a file or name problem or no cells.",
     opzioni_check, "scenario_tool check --line Valdesca_Morlano_linea.txt --train-source Valdesca_Morlano_52816-.txt"},
    {"dump", "  scenario_tool dump FILE [--json] [--all]\n",
     "Shows a compiled file, its kind told by its name: NAME_linea.dat the plan, .sim the record table, any other "
     ".dat the cell track.",
     opzioni_dump, "scenario_tool dump out/Colle_4021.dat"},
    {"plot", "  scenario_tool plot --route NAME --train NUMBER [--dir DIR] [--out FILE.svg]\n",
     "Draws the compiled route as one SVG picture: the plan, and gradient, speeds, stations, signals, restrictions, "
     "abatement points and mountains against the distance.",
     opzioni_plot, "scenario_tool plot --route Colle --train 4021 --dir out"},
    {"view",
     "  scenario_tool view --route NAME --train NUMBER [--dir DIR | --line FILE --train-source FILE]"
     " [--out FILE.html] [--editor vscode|none|TEMPLATE]\n",
     "Writes one HTML page of the whole route that works opened from disk: every lane on one distance axis, "
     "zoom, pan and every object's values under the pointer.",
     opzioni_view, "scenario_tool view --route Colle --train 4021 --dir out"},
    {"watch",
     "  scenario_tool watch --line FILE --train-source FILE --route NAME --train NUMBER [--out DIR]"
     " [--editor vscode|none|TEMPLATE]\n",
     "Compiles the sources on every change, prints the diagnostics and rewrites the files and the viewer's page, "
     "which redraws by itself. Ctrl-C ends it.",
     opzioni_watch,
     "scenario_tool watch --line Valdesca_Morlano_linea.txt --train-source Valdesca_Morlano_52816-.txt "
     "--route Colle --train 4021 --out out"},
    {"decompile", "  scenario_tool decompile --route NAME --train NUMBER [--dir DIR] [--out DIR] [--force]\n",
     "Writes the line and train sources that compile into the same files byte for byte, and proves it; status 2 "
     "when files hold what no source can give.",
     opzioni_decompile, "scenario_tool decompile --route Colle --train 4021 --dir out --out edit"},
    {"lsp", "  scenario_tool lsp [--stdio]\n",
     "Speaks the Language Server Protocol on standard input and output, for editors: the problems of a source "
     "as it is typed, what each field means under the pointer, rows completed and the outline. A train source "
     "NAME_NUMBER-.txt is checked with NAME_linea.txt of its folder, a line source with the first train source "
     "of its route there.",
     opzioni_lsp, "scenario_tool lsp --stdio"},
};

void scrivi_uso(std::ostream& out) {
    out << "usage:\n";
    for (const uso_comando& u : usi) out << u.riga;
}

// The usage of the command asked for, or null for an unknown command.
const uso_comando* uso_di(std::string_view comando) {
    for (const uso_comando& u : usi)
        if (u.nome == comando) return &u;
    return nullptr;
}

// A text in lines of at most 78 characters, broken at blanks.
std::string a_capo(std::string_view testo) {
    constexpr std::size_t larghezza = 78;
    std::string righe;
    std::size_t riga = 0;
    for (std::size_t i = 0; i < testo.size();) {
        const std::size_t fine = std::min(testo.find(' ', i), testo.size());
        const std::string_view parola = testo.substr(i, fine - i);
        if (riga > 0 && riga + 1 + parola.size() > larghezza) {
            righe += '\n';
            riga = 0;
        } else if (riga > 0) {
            righe += ' ';
            ++riga;
        }
        righe += parola;
        riga += parola.size();
        i = fine + 1;
    }
    return righe;
}

// A command's own help: usage, what it does, each option on a line, an example.
void scrivi_aiuto(const uso_comando& u, std::ostream& out) {
    out << "usage:\n" << u.riga << '\n' << a_capo(u.descrizione) << "\n\noptions:\n";
    std::vector<std::string> nomi;
    std::size_t larghezza = 0;
    for (const opzione_comando& op : u.opzioni) {
        std::string nome(op.nome);
        if (!op.valore.empty()) nome.append(" ").append(op.valore);
        nomi.push_back(std::move(nome));
        larghezza = std::max(larghezza, nomi.back().size());
    }
    for (std::size_t i = 0; i < nomi.size(); ++i)
        out << "  " << nomi[i] << std::string(larghezza - nomi[i].size() + 2, ' ') << u.opzioni[i].spiegazione << '\n';
    out << "\nexample:\n  " << u.esempio << '\n';
}

// Whether the arguments ask for the command's usage rather than for the command.
bool chiede_aiuto(const std::vector<std::string>& argomenti) {
    for (const std::string& a : argomenti) {
        if (a == "--") return false;
        if (a == "--help" || a == "-h") return true;
    }
    return false;
}

bool carattere_ammesso(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

std::optional<std::string> controlla_nome(const std::string& nome, const char* che) {
    const std::string chi = std::string("the ") + che + " " + testo_json(nome);
    if (nome.empty()) return std::string("the ") + che + " is empty";
    if (nome.size() > lunghezza_massima_nome)
        return chi + " has " + std::to_string(nome.size()) + " characters; at most 64 are allowed";
    if (nome.front() == '.') return chi + " begins with '.'";
    for (std::size_t i = 0; i < nome.size(); ++i) {
        const char c = nome[i];
        if (carattere_ammesso(c)) continue;
        const auto u = static_cast<unsigned char>(c);
        std::string mostrato = u >= 0x20 && u < 0x7F ? std::string("'") + c + "'" : "byte " + std::to_string(u);
        if (const std::size_t n = lunghezza_utf8(std::string_view(nome).substr(i)); n > 1)
            mostrato.assign("'").append(nome, i, n).append("', a letter outside ASCII");
        return chi + " holds " + mostrato + "; the " + che +
               " becomes part of the scenario's file names and of its record table, which must read the same on "
               "every system, so only ASCII letters, digits, '_', '-' and '.' are allowed";
    }
    return std::nullopt;
}

}  // namespace

const std::string& riga_comando::richiesto(std::string_view opzione) const {
    auto it = valori.find(opzione);
    if (it == valori.end()) throw errore_uso(std::string(opzione) + " is required");
    return it->second;
}

std::string riga_comando::valore(std::string_view opzione, std::string predefinito) const {
    auto it = valori.find(opzione);
    return it == valori.end() ? predefinito : it->second;
}

riga_comando analizza_argomenti(const std::vector<std::string>& argomenti, std::string_view comando) {
    const std::span<const opzione_comando> opzioni = uso_di(comando)->opzioni;
    // The option of that name: with a value or standing alone.
    const auto di = [&](const std::string& a, bool con_valore) {
        return std::any_of(opzioni.begin(), opzioni.end(), [&](const opzione_comando& op) {
            return op.nome == a && op.valore.empty() != con_valore;
        });
    };
    riga_comando r;
    for (std::size_t i = 0; i < argomenti.size(); ++i) {
        const std::string& a = argomenti[i];
        if (a == "--") {
            r.posizionali.insert(r.posizionali.end(), argomenti.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                 argomenti.end());
            break;
        }
        const std::size_t uguale = a.find('=');
        if (a.rfind("--", 0) == 0 && uguale != std::string::npos) {
            const std::string nome = a.substr(0, uguale);
            if (di(nome, false)) throw errore_uso(nome + " takes no value");
            if (!di(nome, true)) throw errore_uso("unknown option " + nome);
            if (!r.valori.emplace(nome, a.substr(uguale + 1)).second) throw errore_uso(nome + " is given twice");
        } else if (di(a, true)) {
            if (i + 1 >= argomenti.size()) throw errore_uso(a + " needs a value");
            if (!r.valori.emplace(a, argomenti[++i]).second) throw errore_uso(a + " is given twice");
        } else if (di(a, false)) {
            if (!r.segnali.insert(a).second) throw errore_uso(a + " is given twice");
        } else if (a.size() > 1 && a.front() == '-') {
            throw errore_uso("unknown option " + a);
        } else {
            r.posizionali.push_back(a);
        }
    }
    return r;
}

std::optional<std::string> controlla_nomi(const std::string& nome_percorso, const std::string& numero_treno) {
    if (auto e = controlla_nome(nome_percorso, "route name")) return e;
    if (auto e = controlla_nome(numero_treno, "train number")) return e;
    const nomi_file n = nomi_scenario(nome_percorso, numero_treno);
    const std::string tutti[] = {n.sorgente_linea, n.sorgente_treno, n.note,  n.rallentamenti,
                                 n.scheda,         n.planimetria,    n.voci,  n.celle};
    for (std::size_t i = 0; i < std::size(tutti); ++i)
        for (std::size_t k = i + 1; k < std::size(tutti); ++k)
            if (minuscolo_ascii(tutti[i]) == minuscolo_ascii(tutti[k]))
                return "the route name \"" + nome_percorso + "\" with the train number \"" + numero_treno +
                       "\" gives two of the scenario's files the same name (" + tutti[i] + " and " + tutti[k] +
                       "), and one would overwrite the other";
    return std::nullopt;
}

std::string percorso_normale(const std::string& percorso) {
    std::error_code ec;
    std::filesystem::path assoluto = std::filesystem::absolute(percorso_utf8(percorso), ec);
    if (ec) assoluto = percorso_utf8(percorso);
    std::filesystem::path canonico = std::filesystem::weakly_canonical(assoluto, ec);
    return minuscolo_ascii(testo_utf8(ec ? assoluto.lexically_normal() : canonico));
}


std::optional<std::string> sorgente_tra_gli_scritti(const std::vector<std::string>& sorgenti,
                                                    const std::vector<std::string>& scritti) {
    const auto cartella_normale = [](const std::string& percorso) {
        return percorso_normale(testo_utf8(percorso_utf8(percorso).parent_path()));
    };
    const auto nome = [](const std::string& percorso) { return testo_utf8(percorso_utf8(percorso).filename()); };
    for (const std::string& sorgente : sorgenti) {
        const std::string normale = percorso_normale(sorgente);
        const std::string cartella = cartella_normale(sorgente);
        const auto bersaglio = bersaglio_temporaneo(nome(sorgente));
        for (const std::string& scritto : scritti) {
            const bool nella_cartella = cartella == cartella_normale(scritto);
            if (normale == percorso_normale(scritto) ||
                (nella_cartella && (nome_del_protocollo(nome(sorgente)) ||
                                    (bersaglio && minuscolo_ascii(*bersaglio) == minuscolo_ascii(nome(scritto))))))
                return "the source " + sorgente + " is where " + scritto +
                       " or its temporary file would be written; choose another folder or another name for it";
        }
    }
    return std::nullopt;
}

std::optional<std::string> leggi_sorgente(piattaforma& p, const std::string& percorso, const char* che,
                                          std::ostream& err) {
    try {
        return p.leggi_file(percorso, limite_sorgente);
    } catch (const errore_file& e) {
        err << "error: cannot read the " << che << " source " << percorso << ": " << e.motivo << '\n';
        return std::nullopt;
    }
}

std::optional<testi_sorgente> leggi_sorgenti(piattaforma& p, const std::string& linea, const std::string& treno,
                                             std::ostream& err) {
    auto testo_linea = leggi_sorgente(p, linea, "line", err);
    if (!testo_linea) return std::nullopt;
    auto testo_treno = leggi_sorgente(p, treno, "train", err);
    if (!testo_treno) return std::nullopt;
    return testi_sorgente{std::move(*testo_linea), std::move(*testo_treno)};
}

namespace {

int esegui_comando(const std::vector<std::string>& argomenti, piattaforma& p, std::ostream& out, std::ostream& err) {
    if (argomenti.empty()) {
        scrivi_uso(err);
        return uscita_guasto;
    }
    const std::string& comando = argomenti.front();
    const std::vector<std::string> resto(argomenti.begin() + 1, argomenti.end());
    if (const uso_comando* u = uso_di(comando); u && chiede_aiuto(resto)) {
        scrivi_aiuto(*u, out);
        return uscita_ok;
    }
    try {
        if (comando == "sources") return comando_sources(resto, p, out, err);
        if (comando == "new") return comando_new(resto, p, out, err);
        if (comando == "compile") return comando_compile(resto, p, out, err);
        if (comando == "check") return comando_check(resto, p, out, err);
        if (comando == "dump") return comando_dump(resto, p, out, err);
        if (comando == "plot") return comando_plot(resto, p, out, err);
        if (comando == "view") return comando_view(resto, p, out, err);
        if (comando == "watch") return comando_watch(resto, p, out, err);
        if (comando == "decompile") return comando_decompile(resto, p, out, err);
        if (comando == "lsp") return comando_lsp(resto, p, out, err);
        if (comando == "help" || comando == "--help" || comando == "-h") {
            scrivi_uso(out);
            return uscita_ok;
        }
        throw errore_uso("unknown command " + comando);
    } catch (const errore_uso& e) {
        err << "error: " << e.what() << '\n';
        scrivi_uso(err);
    } catch (const std::exception& e) {
        // errore_file, errore_strumento, and anything unforeseen: one line.
        err << "error: " << e.what() << '\n';
    }
    return uscita_guasto;
}

}  // namespace

int scenario_tool_main(const std::vector<std::string>& argomenti, piattaforma& p, std::ostream& out, std::ostream& err) {
    const int stato = esegui_comando(argomenti, p, out, err);
    // Output that did not all land is a failure, whatever the command said.
    if (!out.flush()) {
        err << "error: cannot write the standard output: a write failed or was cut short, so what was printed is "
               "incomplete\n";
        return uscita_guasto;
    }
    if (!err.flush()) return uscita_guasto;
    return stato;
}
