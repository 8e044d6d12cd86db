#include "language/decodifica.h"

#include <algorithm>

#include "model/codifiche.h"
#include "model/oggetti.h"

std::optional<std::int64_t> oggetto_decodificato::valore(std::string_view campo) const {
    for (const valore_decodificato& v : valori)
        if (v.campo == campo) return v.valore;
    return std::nullopt;
}

std::optional<oggetto_decodificato> decodifica_oggetto(const cella& c) {
    switch (c.oggetto) {
        case oggetto_segnale: {
            const decine_unita quarto = decodifica_decine(c.dato4);
            const decine_unita aspetto = aspetto_sx_dx(quarto.unita);
            const decine_unita v1 = decodifica_decine(c.dato1);
            const decine_unita v2 = decodifica_decine(c.dato2);
            const decine_unita v3 = decodifica_decine(c.dato3);
            return oggetto_decodificato{tipo_riga::segnale,
                                        {{"sx", aspetto.decine},
                                         {"s1", v1.decine},
                                         {"s2", v2.decine},
                                         {"s3", v3.decine},
                                         {"rapp", quarto.decine},
                                         {"dx", aspetto.unita},
                                         {"d1", v1.unita},
                                         {"d2", v2.unita},
                                         {"d3", v3.unita},
                                         {"tempo", c.tempo_segnale}}};
        }
        case oggetto_indicatore_v_max: {
            const velocita_cartello a = decodifica_velocita_cartello(c.dato1);
            const velocita_cartello b = decodifica_velocita_cartello(c.dato2);
            const velocita_cartello v = decodifica_velocita_cartello(c.dato3);
            const decine_unita strisce = decodifica_decine(c.dato4);
            return oggetto_decodificato{tipo_riga::indicatori_vmax,
                                        {{"vas", a.sinistra},
                                         {"vbs", b.sinistra},
                                         {"vcs", v.sinistra},
                                         {"strisces", strisce.decine},
                                         {"vad", a.destra},
                                         {"vbd", b.destra},
                                         {"vcd", v.destra},
                                         {"strisced", strisce.unita}}};
        }
        case oggetto_inizio_rallentamento:
        case oggetto_fine_rallentamento:
            return oggetto_decodificato{tipo_riga::rallentamento, {{"v", c.dato1}, {"f_tt", c.dato3}, {"d_v", c.dato2}}};
        case oggetto_avviso_rallentamento:
            return oggetto_decodificato{tipo_riga::rallentamento, {{"v", c.dato1}, {"d_v", c.dato2}}};
        case oggetto_prima_avviso: return oggetto_decodificato{tipo_riga::rallentamento, {}};
        case oggetto_punto_abbattimento: return oggetto_decodificato{tipo_riga::abbattimento, {{"valore", c.dato1}}};
        case oggetto_abbattimento_senza_valore: return oggetto_decodificato{tipo_riga::abbattimento, {}};
        case oggetto_cartello_indicazione: return oggetto_decodificato{tipo_riga::cartello_indicatore, {}};
        case oggetto_fermata_stazione: return oggetto_decodificato{tipo_riga::stazione, {}};
        default: return std::nullopt;
    }
}

namespace {

bool in_16_bit(std::int64_t v) { return v >= -32768 && v <= 32767; }

// A board's speed pair and its stripes, when the checked value fits.
void come_torna_cartello(std::vector<std::int64_t>& r, std::size_t s, std::size_t d) {
    const std::int64_t dato = codifica_velocita_cartello(r[s], r[d]);
    if (!in_16_bit(dato)) return;
    const velocita_cartello v = decodifica_velocita_cartello(static_cast<std::int16_t>(dato));
    r[s] = v.sinistra;
    r[d] = v.destra;
}

// Tens and units packed into a value of 16 bits, kept to its low bits.
void come_tornano_decine(std::vector<std::int64_t>& r, std::size_t decine, std::size_t unita) {
    const decine_unita v = decodifica_decine(basso_intero(codifica_decine(r[decine], r[unita])));
    r[decine] = v.decine;
    r[unita] = v.unita;
}

}  // namespace

std::vector<std::int64_t> valori_come_tornano(tipo_riga tipo, std::span<const std::int64_t> scritti) {
    std::vector<std::int64_t> r(scritti.begin(), scritti.end());
    if (r.size() != lingua_di(tipo).campi.size()) return r;
    switch (tipo) {
        case tipo_riga::pendenza: r[1] = decodifica_pendenza(basso_byte(codifica_pendenza(r[1]))); break;
        case tipo_riga::velocita:
            if (const std::int64_t q = codifica_velocita(r[1]); q >= 0 && q <= 255) r[1] = 5 * q;
            break;
        case tipo_riga::aderenza: r[1] = basso_byte(r[1]); break;
        case tipo_riga::montagna: {
            const tipo_montagna m = codifica_montagna(r[2]);
            r[2] = basso_byte(m.tipo) + (m.marcata ? 10 : 0);
            break;
        }
        case tipo_riga::indicatori_vmax:
            for (std::size_t i = 1; i <= 3; ++i) come_torna_cartello(r, i, i + 4);
            if (in_16_bit(codifica_decine(r[4], r[8]))) come_tornano_decine(r, 4, 8);
            break;
        case tipo_riga::segnale: {
            const std::int64_t sx = r[1], dx = r[6], rapp = r[5];
            const decine_unita quarto = decodifica_decine(basso_intero(codifica_decine(rapp, codice_aspetto(sx, dx))));
            const decine_unita aspetto = aspetto_sx_dx(quarto.unita);
            r[1] = aspetto.decine;
            r[6] = aspetto.unita;
            r[5] = quarto.decine;
            for (std::size_t i = 2; i <= 4; ++i) come_tornano_decine(r, i, i + 5);
            if (sx == sx_con_tempo) {
                const std::int64_t tempo = codifica_tempo_segnale(r[10]);
                if (basso_byte(tempo) != tempo) r[10] = basso_byte(tempo);
            }
            break;
        }
        case tipo_riga::rallentamento:
            for (std::size_t i : {1, 3, 5}) r[i] = basso_intero(r[i]);
            break;
        case tipo_riga::abbattimento:
            if (r[1] >= 1) r[1] = basso_intero(r[1]);
            break;
        default: break;
    }
    return r;
}

std::string_view etichetta_campo(tipo_riga tipo, std::string_view campo) {
    for (const campo_lingua& f : lingua_di(tipo).campi)
        if (f.nome == campo) return f.etichetta;
    return campo;
}
