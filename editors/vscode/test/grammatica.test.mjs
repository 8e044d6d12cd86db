// The VS Code grammar, tokenized as VS Code does (vscode-textmate with the
// oniguruma regular expressions): every field of the embedded sources gets
// its scope, every key of the language table is a key of its own kind (and
// a keyword of Notepad++'s language), the matching rules, comments, quotes
// and fillers come out as the compile reads them, and the file patterns take
// the sources and nothing else of the builder's.
//   node grammatica.test.mjs SCENARIO_TOOL
// Fails with one line naming what is missing when the npm packages are not
// there.

import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const cartellaEstensione = join(dirname(fileURLToPath(import.meta.url)), "..");
const [strumento] = process.argv.slice(2);
if (!strumento) {
  console.error("usage: node grammatica.test.mjs SCENARIO_TOOL");
  process.exit(1);
}

let vsctm, oniguruma;
try {
  vsctm = (await import("vscode-textmate")).default;
  oniguruma = (await import("vscode-oniguruma")).default;
} catch {
  console.error("error: the grammar test needs vscode-textmate and vscode-oniguruma: run (cd editors/vscode && npm ci)");
  process.exit(1);
}

const require = createRequire(import.meta.url);
await oniguruma.loadWASM(readFileSync(require.resolve("vscode-oniguruma/release/onig.wasm")).buffer);
const percorsoGrammatica = join(cartellaEstensione, "syntaxes", "scenario.tmLanguage.json");
const registro = new vsctm.Registry({
  onigLib: Promise.resolve({
    createOnigScanner: (sorgenti) => new oniguruma.OnigScanner(sorgenti),
    createOnigString: (s) => new oniguruma.OnigString(s),
  }),
  loadGrammar: async (scope) =>
    scope === "source.scenario" ? vsctm.parseRawGrammar(readFileSync(percorsoGrammatica, "utf8"), percorsoGrammatica) : null,
});
const grammatica = await registro.loadGrammar("source.scenario");

// Each line with, for each of its characters, the scopes it has.
function tokenizza(testo) {
  let stato = vsctm.INITIAL;
  return testo.split(/\r?\n/).map((riga) => {
    const r = grammatica.tokenizeLine(riga, stato);
    stato = r.ruleStack;
    const scopi = [];
    for (const t of r.tokens) for (let i = t.startIndex; i < Math.min(t.endIndex, riga.length); ++i) scopi[i] = t.scopes;
    return { riga, scopi };
  });
}

const fallimenti = [];
let verifiche = 0;
// Every character from `da` to `a` has a scope beginning with `atteso`, or
// (atteso starting with "!") none does.
function verifica(dove, { riga, scopi }, da, a, atteso) {
  ++verifiche;
  const negato = atteso.startsWith("!");
  const prefisso = negato ? atteso.slice(1) : atteso;
  for (let i = da; i < a; ++i) {
    const ha = scopi[i].some((s) => s.startsWith(prefisso));
    if (ha === negato) {
      fallimenti.push(`${dove}: "${riga.slice(da, a)}" at column ${i + 1} has ${scopi[i].join(" ")}, expected ${atteso}`);
      return;
    }
  }
}
// The first occurrence of `pezzo` in the line, from column `dopo` on.
function verificaPezzo(dove, linea, pezzo, atteso, dopo = 0) {
  const da = linea.riga.indexOf(pezzo, dopo);
  if (da < 0) {
    fallimenti.push(`${dove}: "${pezzo}" is not in "${linea.riga}"`);
    return;
  }
  verifica(dove, linea, da, da + pezzo.length, atteso);
}

const ambito = (nome) => `keyword.other.key.${nome.replace(/ /g, "-")}.scenario`;

const cartella = mkdtempSync(join(tmpdir(), "grammatica-"));
try {
  const esegui = (...argomenti) => {
    const r = spawnSync(strumento, argomenti, { cwd: cartella, encoding: "latin1" });
    if (r.status !== 0) throw new Error(`scenario_tool ${argomenti.join(" ")} gave ${r.status}: ${r.stderr}`);
  };
  esegui("sources");
  const linea = "Valdesca_Morlano_linea.txt", treno = "Valdesca_Morlano_52816-.txt";
  // The language table as the viewer's page carries it: every kind's
  // canonical key with its name.
  esegui("view", "--line", linea, "--train-source", treno, "--route", "G", "--train", "1", "--out", "g.html");
  const pagina = readFileSync(join(cartella, "g.html"), "utf8");
  const tipi = JSON.parse(pagina.match(/<script type="application\/json" id="dati">([\s\S]*?)<\/script>/)[1]).lingua.tipi;
  const nomi = new Set(Object.values(tipi).map((t) => ambito(t.nome)));

  // The embedded sources, read field by field: a field holding [ and ] is a
  // section, a line's first field its row's key (of some kind of the table),
  // and of the others each number is a number and any other text a text.
  const tipiVisti = new Set();
  for (const file of [linea, treno]) {
    tokenizza(readFileSync(join(cartella, file), "latin1")).forEach((l, n) => {
      const dove = `${file}:${n + 1}`;
      let da = 0;
      l.riga.split(",").forEach((campo, k) => {
        const inizio = da + campo.length - campo.trimStart().length;
        const fine = da + campo.trimEnd().length;
        da += campo.length + 1;
        if (inizio >= fine) return;
        const testo = l.riga.slice(inizio, fine);
        if (testo.includes("[") && testo.includes("]")) {
          verifica(dove, l, inizio, fine, "entity.name.section.scenario");
        } else if (k === 0) {
          verifica(dove, l, inizio, fine, "keyword.other.key.");
          const tipo = l.scopi[inizio].find((s) => s.startsWith("keyword.other.key."));
          if (tipo && !nomi.has(tipo)) fallimenti.push(`${dove}: "${testo}" has ${tipo}, a kind the table does not have`);
          if (tipo) tipiVisti.add(tipo);
        } else if (/^-?\d+(\s+-?\d+)*$/.test(testo)) {
          for (const m of testo.matchAll(/-?\d+/g))
            verifica(dove, l, inizio + m.index, inizio + m.index + m[0].length, "constant.numeric.scenario");
          for (const m of testo.matchAll(/\s+/g))
            verifica(dove, l, inizio + m.index, inizio + m.index + m[0].length, "!constant.numeric");
        } else {
          verifica(dove, l, inizio, fine, "string.unquoted.scenario");
        }
      });
    });
  }
  // 21 kinds: all but the speed restriction and the abatement point, which
  // the embedded run has none of.
  if (tipiVisti.size !== Object.keys(tipi).length - 2)
    fallimenti.push(`the embedded sources' keys gave ${tipiVisti.size} kinds: ${[...tipiVisti].join(", ")}`);

  // Every canonical key of the table, as decompile writes it, is a key of
  // its own kind.
  for (const [chiave, t] of Object.entries(tipi)) {
    const [, l] = tokenizza(`[generale]\n${chiave},    100, 2`);
    verifica(`the canonical key "${chiave}"`, l, 0, chiave.length, ambito(t.nome));
  }

  // The extension's file patterns take the two sources that `sources`
  // wrote, and none of the files of the builder's package beside them (its
  // crew documents are .txt files too).
  const modelli = JSON.parse(readFileSync(join(cartellaEstensione, "package.json"), "utf8"))
    .contributes.languages.find((l) => l.id === "scenario").filenamePatterns
    .map((g) => new RegExp("^" + g.replace(/[.+^${}()|\\]/g, "\\$&").replace(/\*/g, "[^/]*").replace(/\?/g, "[^/]") + "$"));
  const pacchetto = readdirSync(join(cartellaEstensione, "..", "..", "tests", "data", "pacchetto"));
  for (const [nome, sorgente] of [[linea, true], [treno, true], ...pacchetto.map((n) => [n, false])]) {
    ++verifiche;
    if (modelli.some((m) => m.test(nome)) !== sorgente)
      fallimenti.push(`the file patterns ${sorgente ? "miss" : "take"} ${nome}`);
  }

  // Notepad++'s language knows every canonical key too: as a keyword of its
  // own (Keywords1, multi-part ones quoted) or by a prefix (Keywords2).
  const udl = readFileSync(join(cartellaEstensione, "..", "notepad++", "scenario_udl.xml"), "utf8");
  const lista = (n) => (udl.match(new RegExp(`<Keywords name="Keywords${n}">([^<]*)<`))[1].match(/'[^']*'|"[^"]*"|\S+/g) || [])
    .map((p) => p.replace(/^['"]|['"]$/g, "").toLowerCase());
  const [intere, prefissi] = [lista(1), lista(2)];
  for (const chiave of Object.keys(tipi)) {
    ++verifiche;
    if (!intere.includes(chiave) && !prefissi.some((p) => chiave.startsWith(p)))
      fallimenti.push(`Notepad++'s language has no keyword for "${chiave}"`);
  }

  // The matching rules, comments, quotes, fillers and the preamble, each as
  // a small source after a [generale] line of its own unless it begins with
  // one: [source, [line index, piece, expected scope]...].
  const chiave = (nome) => ambito(nome);
  const casi = [
    // A key holds its words: other words and letter case do not matter,
    // except for the general keys of the line source.
    ["VELOCITA MASSIMA, 0, 120", [[0, "VELOCITA MASSIMA", chiave("speed limit")]]],
    ["Percentuale Massa Frenata, 130", [[0, "Percentuale Massa Frenata", chiave("braked mass")]]],
    ["indicatore del cartello, 100, X", [[0, "indicatore del cartello", chiave("indication board")]]],
    ["curvas3, 100, 200", [[0, "curvas3", chiave("curve")]]],
    ["LUNGHEZZA PERCORSO, 45000", [[0, "LUNGHEZZA PERCORSO", chiave("route length")]]],
    ["Progressiva chilometrica uno, 0, 82200, 1", [[0, "Progressiva chilometrica uno", "!keyword.other.key"]]],
    ["sfondo TRE, 0", [[0, "sfondo TRE", "!keyword.other.key"]]],
    ["ripetizione segnali 9 codici, 0, 45000", [[0, "ripetizione segnali 9 codici", chiave("signal code repetition")]]],
    ["pendneza, 100, 2", [[0, "pendneza", "string.unquoted.scenario"]]],
    // A key only in the key's place: a name holding a key's words is a name.
    ["stazione, 0, 8, 500, 0, 0, 0, 1,1,0, 4,1,1, 1, 19,23, 0, STAZIONE DI SEGNALE", [[0, "STAZIONE DI SEGNALE", "string.unquoted.scenario"]]],
    // Fillers before a key, and a key alone on its line (a row over lines).
    ["-, -, segnale, 4950, 1", [[0, "-", "keyword.operator.filler.scenario"], [0, "segnale", chiave("signal")]]],
    ["rallentamento,\n 3000, 60, 500, 0, 1, 0", [[0, "rallentamento", chiave("speed restriction")], [1, "3000", "constant.numeric.scenario"]]],
    // Numbers: a blank ends one; a fraction and a minus sign are the number's.
    ["orologio, 19 21 30", [[0, "19", "constant.numeric.scenario"], [0, "21", "constant.numeric.scenario"], [0, "30", "constant.numeric.scenario"]]],
    ["pendenza, 1000.5, -4", [[0, "1000.5", "constant.numeric.scenario"], [0, "-4", "constant.numeric.scenario"]]],
    ["abbattimento, 2500, 180", [[0, "abbattimento", chiave("code abatement point")], [0, "180", "constant.numeric.scenario"]]],
    ["cartello_indicatore,  34100,   (RACCORDO)(MORLANESE)", [[0, "(RACCORDO)(MORLANESE)", "string.unquoted.scenario"]]],
    // Comments: a whole line whose first character other than a blank is #,
    // nowhere else.
    ["# the signals of the second block\nsegnale, 4950, 1", [[0, "# the signals of the second block", "comment.line.number-sign.scenario"], [1, "segnale", chiave("signal")]]],
    ["\t  # indented", [[0, "# indented", "comment.line.number-sign.scenario"]]],
    ["segnale, 4950, 1 # not a comment", [[0, "# not a comment", "!comment"]]],
    ["# stazione, 0, 8", [[0, "stazione", "!keyword"], [0, "0", "!constant"]]],
    // A quoted field runs over commas and lines; a # on its inner line is
    // the name's.
    [
      'stazione, 0, 8, 500, 0, 0, 0, 1,1,0, 4,1,1, 1, 19,23, 0, "PORTA, NUOVA\n# EST"\nsegnale, 4950, 1',
      [[0, '"PORTA, NUOVA', "string.quoted.double.scenario"], [1, '# EST"', "string.quoted.double.scenario"], [1, "# EST", "!comment"], [2, "segnale", chiave("signal")]],
    ],
    // Sections, and what stands before the first [generale], which the
    // compile passes over.
    ["[generale]\nnumero vetture, 9\n[stazioni]", [[0, "[generale]", "entity.name.section.scenario"], [2, "[stazioni]", "entity.name.section.scenario"]]],
    ["written by hand, 2026\nsegnale, 1\n[GENERALE]\nsegnale, 4950", [[0, "written by hand, 2026", "comment.block.preamble.scenario"], [1, "segnale", "!keyword"], [2, "[GENERALE]", "entity.name.section.scenario"], [3, "segnale", chiave("signal")]]],
  ];
  for (const [sorgente, attese] of casi) {
    const linee = /\[generale\]/i.test(sorgente) ? tokenizza(sorgente) : tokenizza("[generale]\n" + sorgente).slice(1);
    for (const [n, pezzo, atteso] of attese) verificaPezzo(JSON.stringify(sorgente), linee[n], pezzo, atteso);
  }
} finally {
  rmSync(cartella, { recursive: true, force: true });
}

if (fallimenti.length > 0) {
  for (const f of fallimenti) console.error("FAIL " + f);
  console.error(`${fallimenti.length} of ${verifiche} checks failed`);
  process.exit(1);
}
console.log(`the grammar: ${verifiche} checks passed`);
