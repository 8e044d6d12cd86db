// The route viewer in a real browser (Debian's chromium driven by
// playwright-core): the pages of the embedded scenario and of a dense route,
// from the sources and from the compiled files; routes whose answers are
// known by hand (altitude, chainage); problems and the links to the editor;
// a page opened at a row; and watch's live reload.
//   node vista.test.mjs SCENARIO_TOOL [SCREENSHOT.png]
// Fails with one line naming what is missing when chromium or playwright-core
// is not there.

import { spawn, spawnSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import assert from "node:assert/strict";
import { sorgentiDense } from "./percorso_denso.mjs";

const CHROMIUM = process.env.CHROMIUM || "/usr/bin/chromium";
const [strumento, schermata] = process.argv.slice(2);
let chromium;
try {
  ({ chromium } = await import("playwright-core"));
} catch {
  console.error("error: the browser test needs playwright-core: run (cd tests/view && npm ci)");
  process.exit(1);
}
if (!existsSync(CHROMIUM)) {
  console.error("error: the browser test needs chromium at " + CHROMIUM + " (Debian: apt-get install chromium)");
  process.exit(1);
}

const cartella = mkdtempSync(join(tmpdir(), "vista-"));
let riusciti = 0, falliti = 0;

function esegui(argomenti, atteso = [0]) {
  const r = spawnSync(strumento, argomenti, { cwd: cartella, encoding: "utf8" });
  assert.ok(atteso.includes(r.status), `scenario_tool ${argomenti.join(" ")} gave ${r.status}: ${r.stderr}`);
  return r.stdout;
}

function conteggiDump(percorso, treno) {
  const celle = JSON.parse(esegui(["dump", `${percorso}_${treno}.dat`, "--json"])).celle;
  const voci = JSON.parse(esegui(["dump", `${percorso}_${treno}.sim`, "--json"])).voci;
  const quante = (...o) => celle.filter((c) => o.includes(c.oggetto)).length;
  let stazioni = 0;
  while (stazioni + 1 <= 80 && JSON.stringify(Object.values(voci[stazioni + 1]).slice(1)) !== JSON.stringify(Object.values(voci[0]).slice(1))) ++stazioni;
  return { stazioni, segnali: quante(1), rallentamenti: quante(3), abbattimenti: quante(12, 13) };
}

const browser = await chromium.launch({
  executablePath: CHROMIUM,
  args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"],
});

// A page opened from disk, with every console error, page error and request
// that leaves the file system noted.
async function apri(file, frammento = "") {
  const page = await browser.newPage({ viewport: { width: 1400, height: 1100 } });
  const guai = [];
  page.on("console", (m) => { if (m.type() === "error") guai.push("console: " + m.text()); });
  page.on("pageerror", (e) => guai.push("page error: " + e.message));
  page.on("request", (r) => { if (!r.url().startsWith("file:")) guai.push("request: " + r.url()); });
  await page.goto("file://" + join(cartella, file) + frammento);
  await page.waitForSelector("body[data-pronta='1']");
  page.guai = guai;
  return page;
}

const dati = (page) => page.evaluate(() => JSON.parse(document.getElementById("dati").textContent));

// The page draws a changed view in its next frame.
const fotogramma = (page) => page.evaluate(() => new Promise((fatto) => requestAnimationFrame(() => fatto())));

// The stretch the lanes and the plan show, each [from, to].
async function campi(page) {
  await fotogramma(page);
  return page.evaluate(() => ["#corsie", "#pianta-sezione"].map((s) => document.querySelector(s)).map((e) => [e.dataset.da, e.dataset.a]));
}

// Where the metre m of a lane is on the screen (dy from the lane's top).
async function punto(page, corsia, m, dy = null) {
  await fotogramma(page);
  return page.evaluate(([c, m, dy]) => {
    const r = document.querySelector(`[data-corsia='${c}'] .area`).getBoundingClientRect();
    const { da, a } = document.getElementById("corsie").dataset;
    return { x: r.left + ((m - Number(da)) / (Number(a) - Number(da))) * r.width, y: r.top + (dy === null ? r.height / 2 : dy) };
  }, [corsia, m, dy]);
}

const suggerimento = (page) => page.evaluate(() => (document.getElementById("suggerimento").hidden ? "" : document.getElementById("suggerimento").innerText));

// Moves the pointer over the metre m of a lane and gives what the page says.
async function sopra(page, corsia, m, dy = null) {
  const { x, y } = await punto(page, corsia, m, dy);
  await page.mouse.move(x, y);
  return suggerimento(page);
}

// The view's middle, in metres.
async function centro(page) {
  const [da, a] = (await campi(page))[0].map(Number);
  return (da + a) / 2;
}

// The go-to field given a text: the message it leaves ("" for none).
async function vai(page, testo) {
  await page.fill("#vai", testo);
  await page.press("#vai", "Enter");
  return page.evaluate(() => (document.getElementById("messaggio").hidden ? "" : document.getElementById("messaggio").textContent));
}

// A scenario of the test's own, from its two sources, as a page.
function scenario(nome, linea, treno, ...opzioni) {
  writeFileSync(join(cartella, nome + "_linea.txt"), linea, "latin1");
  writeFileSync(join(cartella, nome + "_1-.txt"), treno, "latin1");
  esegui(["view", "--route", nome, "--train", "1", "--line", nome + "_linea.txt", "--train-source", nome + "_1-.txt", "--out", nome + ".html", ...opzioni], [0, 2]);
  return nome + ".html";
}
const righe = (...r) => r.join("\r\n") + "\r\n";

async function prova(nome, corpo) {
  const inizio = Date.now();
  try {
    await corpo();
    ++riusciti;
    console.log(`ok   ${nome} (${((Date.now() - inizio) / 1000).toFixed(1)} s)`);
  } catch (e) {
    ++falliti;
    console.log("FAIL " + nome + "\n     " + String(e.stack || e).split("\n").slice(0, 4).join("\n     "));
  }
}

const avvio = Date.now();
// The pages: the embedded scenario and the dense route, each from its
// sources and from its compiled files.
esegui(["sources", "--out", "."]);
esegui(["compile", "--line", "Valdesca_Morlano_linea.txt", "--train-source", "Valdesca_Morlano_52816-.txt", "--route", "Valdesca_Morlano", "--train", "52816"]);
esegui(["view", "--route", "Valdesca_Morlano", "--train", "52816", "--out", "incorporato_file.html"]);
esegui(["view", "--route", "Valdesca_Morlano", "--train", "52816", "--line", "Valdesca_Morlano_linea.txt", "--train-source", "Valdesca_Morlano_52816-.txt", "--out", "incorporato.html"]);
const denso = sorgentiDense();
writeFileSync(join(cartella, "Denso_linea.txt"), denso.linea, "latin1");
writeFileSync(join(cartella, "Denso_7-.txt"), denso.treno, "latin1");
esegui(["compile", "--line", "Denso_linea.txt", "--train-source", "Denso_7-.txt", "--route", "Denso", "--train", "7"]);
esegui(["view", "--route", "Denso", "--train", "7", "--out", "denso_file.html"]);
esegui(["view", "--route", "Denso", "--train", "7", "--line", "Denso_linea.txt", "--train-source", "Denso_7-.txt", "--out", "denso.html"]);

console.log(`the pages written in ${((Date.now() - avvio) / 1000).toFixed(1)} s`);
for (const [file, percorso, treno] of [["incorporato.html", "Valdesca_Morlano", "52816"], ["incorporato_file.html", "Valdesca_Morlano", "52816"],
  ["denso.html", "Denso", "7"], ["denso_file.html", "Denso", "7"]]) {
  await prova(file + ": no error, no request, the counts of dump --json", async () => {
    const page = await apri(file);
    const mostrati = await page.evaluate(() => ({ ...document.getElementById("conteggi").dataset }));
    const attesi = conteggiDump(percorso, treno);
    assert.deepEqual(Object.fromEntries(Object.entries(mostrati).map(([k, v]) => [k, Number(v)])), attesi);
    assert.match(await page.textContent("#conteggi"), new RegExp(`${attesi.stazioni} stations · ${attesi.segnali} signals`));
    await page.close();
    assert.deepEqual(page.guai, []);
  });
}

await prova("zoom and pan move every lane and the plan together", async () => {
  const page = await apri("denso.html");
  const prima = await campi(page);
  assert.ok(prima.every((c) => c[0] === prima[0][0] && c[1] === prima[0][1]), JSON.stringify(prima));
  // The wheel over the speed lane, the keyboard, and a drag over the plan.
  const box = await page.locator("[data-corsia='velocita'] .area").boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.wheel(0, -300);
  const dopo = await campi(page);
  assert.ok(dopo.every((c) => c[0] === dopo[0][0] && c[1] === dopo[0][1]), JSON.stringify(dopo));
  assert.ok(Number(dopo[0][1]) - Number(dopo[0][0]) < Number(prima[0][1]) - Number(prima[0][0]));
  await page.keyboard.press("ArrowRight");
  const spostato = await campi(page);
  assert.ok(Number(spostato[0][0]) > Number(dopo[0][0]));
  const pianta = await page.locator("#pianta").boundingBox();
  await page.mouse.move(pianta.x + 600, pianta.y + 100);
  await page.mouse.down();
  await page.mouse.move(pianta.x + 300, pianta.y + 100, { steps: 4 });
  await page.mouse.up();
  const trascinato = await campi(page);
  assert.ok(trascinato.every((c) => c[0] === trascinato[0][0]) && Number(trascinato[0][0]) > Number(spostato[0][0]));
  // The view stands in the address once it rests, and a page opened on it keeps it.
  await page.waitForFunction(([da, a]) => location.hash === "#da=" + da + "&a=" + a, trascinato[0]);
  const indirizzo = new URL(page.url()).hash;
  const altra = await apri("denso.html", indirizzo);
  assert.deepEqual((await campi(altra))[0], trascinato[0]);
  await altra.close();
  await page.close();
  assert.deepEqual(page.guai, []);
});

await prova("a station, a signal and a restriction say what they are, with their rows", async () => {
  const page = await apri("denso.html", "#da=20000&a=30000");
  const d = await dati(page);
  const st = d.stazioni.find((s) => s.punto >= 20000 && s.punto <= 30000);
  const testoStazione = await sopra(page, "stazioni", st.punto);
  assert.match(testoStazione, new RegExp("station " + st.nome));
  assert.match(testoStazione, /stop cell\s+\d+ \(\d+–\d+ m\)/);
  assert.match(testoStazione, new RegExp("written at " + st.punto + " m"));
  assert.match(testoStazione, /Denso_7-\.txt:\d+/);
  const sg = d.oggetti.find((o) => o.tipo === "signal" && o.da > 20500 && o.da < 29500);
  const testoSegnale = await sopra(page, "segnali", sg.da + 25, 14);
  assert.match(testoSegnale, /signal, aspect code/);
  assert.match(testoSegnale, new RegExp(`written at ${sg.scritto_a} m · cell ${sg.cella} \\(${sg.da}–${sg.a} m\\)`));
  assert.match(testoSegnale, new RegExp("placed by the signal row " + sg.riga.replace(".", "\\.")));
  const rl = d.oggetti.find((o) => o.tipo === "restriction");
  const testoRallentamento = await sopra(page, "velocita", (rl.da + rl.a) / 2, 80);
  assert.match(testoRallentamento, /restriction start/);
  assert.match(testoRallentamento, /\nspeed\t60 km\/h\t60 km\/h/);
  assert.match(testoRallentamento, new RegExp(rl.riga.replace(".", "\\.")));
  await page.close();
  assert.deepEqual(page.guai, []);
});

await prova("from the files alone a station says its stretch, without a row", async () => {
  const page = await apri("incorporato_file.html");
  const st = (await dati(page)).stazioni[2];
  await page.selectOption("#stazioni", "2");
  const testo = await sopra(page, "stazioni", st.punto);
  assert.match(testo, new RegExp("station " + st.nome));
  assert.match(testo, /km \d+\.\d{3}/);
  assert.doesNotMatch(testo, /placed by/);
  await page.close();
  assert.deepEqual(page.guai, []);
});

await prova("the station list and the go-to field jump there, by metres or by chainage", async () => {
  const page = await apri("incorporato.html");
  const d = await dati(page);
  await page.selectOption("#stazioni", "4");
  const [da, a] = (await campi(page))[0].map(Number);
  assert.ok(da < d.stazioni[4].punto && d.stazioni[4].punto < a && a - da < 10000, `${da} ${a}`);
  // The train card's reading: 12050 m from the start is km 70.150.
  for (const scritto of ["km 70.150", "12050"]) {
    await page.fill("#vai", scritto);
    await page.press("#vai", "Enter");
    const [da2, a2] = (await campi(page))[0].map(Number);
    assert.equal(Math.round((da2 + a2) / 2), 12050, scritto);
  }
  assert.match(await page.textContent("[data-corsia='distanza'] .nome-corsia"), /chainage/);
  await page.close();
  assert.deepEqual(page.guai, []);
});

await prova("objects past the route's end are flagged", async () => {
  for (const file of ["denso.html", "denso_file.html"]) {
    const page = await apri(file, "#da=115000&a=127000");
    const d = await dati(page);
    const sg = d.oggetti.find((o) => o.tipo === "signal" && o.da >= d.lunghezza);
    assert.equal(sg.oltre, 1);
    assert.match(await sopra(page, "segnali", sg.da + 25, 14), /past the route's end/);
    // From the files the page notes it; from the sources check has warned already.
    assert.match(await page.textContent("#problemi-elenco"), file === "denso_file.html"
      ? /station OLTRE LA FINE at 123000 m: past the route's end/ : /the station at 123000 m lies past the route's end.*\[past-route-end\]/);
    await page.close();
    assert.deepEqual(page.guai, []);
  }
});

await prova("authored and automatic abatement points are told apart from sources only", async () => {
  const sorgenti = (await (async () => { const p = await apri("denso.html"); const d = await dati(p); await p.close(); return d; })()).oggetti.filter((o) => o.tipo === "abatement");
  assert.ok(sorgenti.some((o) => o.automatico === 1 && /^automatic abatement point/.test(o.nome)));
  assert.ok(sorgenti.some((o) => o.automatico === 0 && /^authored abatement point/.test(o.nome) && o.riga));
  const file = (await (async () => { const p = await apri("denso_file.html"); const d = await dati(p); await p.close(); return d; })()).oggetti.filter((o) => o.tipo === "abatement");
  assert.equal(file.length, sorgenti.length);
  assert.ok(file.every((o) => o.automatico === 0 && /^abatement point/.test(o.nome)));
});

// The altitude is the running sum of the gradients over the cells: +12 per
// mille from 7000 m and +18 from 9000 m to 11500 m climb 24 m, then 45 m.
await prova("the altitude lane: known heights, its axis fitted to the view", async () => {
  const file = scenario("Salita", righe("[generale]", "lunghezza percorso, 30000", "[pendenze]", "pendenza, 0, 0", "pendenza, 7000, 12",
    "pendenza, 9000, 18", "pendenza, 11500, 0", "[fine]"), righe("[generale]", "[fine]"));
  const asse = (page) => page.evaluate(() => corsie.find((c) => c.id === "altitudine").asse.map((h) => Math.round(h * 100) / 100));
  for (const [vista, asseAtteso, dove, quota] of [
    ["#da=3000&a=5000", [-1, 1], 4000, "0.0 m above"], ["#da=8000&a=9000", [12, 24], 8500, "18.0 m above"],
    ["#da=9000&a=11500", [24, 69], 10000, "42.0 m above"], ["#da=0&a=30000", [0, 69], 29000, "69.0 m above"]]) {
    const page = await apri(file, vista);
    assert.match(await sopra(page, "altitudine", dove), new RegExp("altitude\\s+" + quota), vista);
    assert.deepEqual(await asse(page), asseAtteso, vista);
    await page.close();
    assert.deepEqual(page.guai, []);
  }
});

// Progressives that count down from 12300 at 0 m and from 31000 at 18000 m:
// km 5 is at 7300 m, km 25 at 24000 m, km -3 at 15300 m; km 40 and a word
// are nowhere on the route, and the page says so.
await prova("go to a chainage through the progressive in force, or say why not", async () => {
  const file = scenario("Chilometri", righe("[generale]", "lunghezza percorso, 30000", "progressiva chilometrica uno, 0, 12300, 0",
    "progressiva chilometrica due, 18000, 31000, 0", "progressiva chilometrica tre, 0, 0, 0", "[fine]"), righe("[generale]", "[fine]"));
  const page = await apri(file);
  for (const [scritto, metro] of [["km 5", 7300], ["25.000 km", 24000], ["km -3", 15300], ["20+500", 28500], ["12050 m", 12050]]) {
    assert.equal(await vai(page, scritto), "", scritto);
    assert.equal(Math.round(await centro(page)), metro, scritto);
  }
  const dove = await centro(page);
  assert.match(await vai(page, "km 40"), /km 40\.000 is not on this route: its chainage runs from km 12\.300 at 0 m to km -5\.700 at 18000 m, then from km 31\.000 at 18000 m to km 19\.000 at 30000 m/);
  assert.match(await vai(page, "banana"), /“banana” is neither a position .* nor a chainage/);
  assert.match(await vai(page, "2000000"), /past the route's end/);
  assert.equal(await centro(page), dove, "the view stays where it was");
  assert.equal(await page.getAttribute("#vai", "aria-invalid"), "true");
  await page.close();
  assert.deepEqual(page.guai, []);
});

await prova("problems first: counted in the header, listed at the top, each opening its place and its row", async () => {
  // A signal written twice: the second one's cell is taken (an error).
  writeFileSync(join(cartella, "Rotto_1-.txt"), readFileSync(join(cartella, "Valdesca_Morlano_52816-.txt"), "latin1").replace(/(segnale,\s+4950,[^\r]*)\r\n/, "$1\r\n$1\r\n"), "latin1");
  esegui(["view", "--route", "Rotto", "--train", "1", "--line", "Valdesca_Morlano_linea.txt", "--train-source", "Rotto_1-.txt", "--out", "rotto.html"], [0, 2]);
  const page = await apri("rotto.html");
  const d = await dati(page);
  const errori = d.diagnosi.filter((x) => x.errore);
  assert.ok(errori.length > 0);
  assert.match(await page.textContent("#conteggio-problemi"), new RegExp(`${errori.length} errors? · ${d.diagnosi.length - errori.length} warnings? · 0 notes`));
  // In sight in a 1100-pixel window, above the lanes.
  const pannello = await page.locator("#problemi").boundingBox();
  assert.ok(pannello.y + pannello.height < (await page.locator("#pianta").boundingBox()).y);
  const elenco = await page.textContent("#problemi-elenco");
  for (const x of d.diagnosi) assert.ok(elenco.includes(x.testo), x.testo);
  const errore = errori.find((x) => x.posizione !== null);
  const voce = page.locator("#problemi-elenco li.errore").first();
  await voce.locator(".testo").click();
  assert.equal(Math.round(await centro(page)), errore.posizione);
  // Its row opens in the editor: the source's absolute path, its line.
  const [nome, riga] = [errore.riga.slice(0, errore.riga.lastIndexOf(":")), errore.riga.slice(errore.riga.lastIndexOf(":") + 1)];
  assert.equal(await voce.locator("a").getAttribute("href"), "vscode://file" + join(cartella, nome) + ":" + riga);
  assert.equal(await voce.locator("a").textContent(), errore.riga);
  // The problems lane marks it on the axis.
  assert.match(await sopra(page, "problemi", errore.posizione, 15), /error: the row was dropped/);
  // The panel folds away and comes back from the header's count.
  await page.click("#problemi summary");
  assert.equal(await page.evaluate(() => document.getElementById("problemi").open), false);
  await page.click("#conteggio-problemi");
  assert.equal(await page.evaluate(() => document.getElementById("problemi").open), true);
  await page.close();
  assert.deepEqual(page.guai, []);
});

// A folder whose name holds what a link or the page's text could take for
// their own: each FILE:LINE links to the row in the editor with the path's
// every part encoded, reads as written, and with --editor none is text with a
// copy button.
await prova("links to the editor: encoded, a template of one's own, or none", async () => {
  const ostile = join(cartella, `a "b" <c> & d%20 #e?f`);
  mkdirSync(ostile);
  for (const f of ["Valdesca_Morlano_linea.txt", "Valdesca_Morlano_52816-.txt"]) writeFileSync(join(ostile, f), readFileSync(join(cartella, f)));
  const sorgenti = ["--line", join(ostile, "Valdesca_Morlano_linea.txt"), "--train-source", join(ostile, "Valdesca_Morlano_52816-.txt")];
  const codificato = join(cartella, "a%20%22b%22%20%3Cc%3E%20%26%20d%2520%20%23e%3Ff", "Valdesca_Morlano_52816-.txt");
  for (const [opzioni, atteso] of [[[], "vscode://file" + codificato + ":"], [["--editor", "myed://open?file={file}&line={line}"], "myed://open?file=" + codificato + "&line="], [["--editor", "none"], null]]) {
    esegui(["view", "--route", "Ostile", "--train", "1", ...sorgenti, "--out", "ostile.html", ...opzioni]);
    const page = await apri("ostile.html", "#da=4000&a=6000");
    const sg = (await dati(page)).oggetti.find((o) => o.tipo === "signal" && o.da >= 4000);
    const { x, y } = await punto(page, "segnali", (sg.da + sg.a) / 2, 14);
    // A click pins the description, so that its link can be followed.
    await page.mouse.click(x, y);
    const rif = page.locator("#suggerimento.fissato .rif");
    const riga = sg.riga.slice(sg.riga.lastIndexOf(":") + 1);
    if (atteso) {
      assert.equal(await rif.locator("a").getAttribute("href"), atteso + riga);
      assert.equal(await rif.locator("a").textContent(), sg.riga);
    } else {
      assert.equal(await rif.locator("a").count(), 0);
      assert.equal(await rif.locator("code").textContent(), sg.riga);
      // "copied" shows for 1.5 s, which a busy machine may pass before it looks.
      await rif.locator("button.copia").evaluate((b) => {
        new MutationObserver(() => { if (b.textContent === "copied") b.dataset.copiato = "1"; })
          .observe(b, { childList: true, characterData: true, subtree: true });
      });
      await rif.locator("button.copia").click();
      await rif.locator("button.copia[data-copiato='1']").waitFor({ timeout: 5000 });
    }
    await page.keyboard.press("Escape");
    assert.equal(await suggerimento(page), "");
    await page.close();
    assert.deepEqual(page.guai, []);
  }
});

// A page opened at a row (#riga=FILE:LINE, as the language server opens it):
// the view centred on what the row placed; FILE as given to view, as an
// encoded absolute path, or its name alone; a gradient row that places no
// object, at its position; an unknown row said plainly.
await prova("a page opened at a row centres on it", async () => {
  const d = JSON.parse(readFileSync(join(cartella, "denso.html"), "utf8").match(/<script type="application\/json" id="dati">([\s\S]*?)<\/script>/)[1]);
  const sg = d.oggetti.find((o) => o.tipo === "signal" && o.da > 50000);
  const riga = sg.riga.slice(sg.riga.lastIndexOf(":") + 1);
  const treno = readFileSync(join(cartella, "Denso_linea.txt"), "latin1").split("\r\n");
  const pendenza = treno.findIndex((r) => r.startsWith("pendenza, 62000,")) + 1;
  for (const [frammento, dove] of [["#riga=" + sg.riga, (sg.da + sg.a) / 2], ["#riga=" + encodeURIComponent(join(cartella, "Denso_7-.txt")) + ":" + riga, (sg.da + sg.a) / 2],
    ["#riga=Denso_7-.txt:" + riga, (sg.da + sg.a) / 2], ["#riga=Denso_linea.txt:" + pendenza, 62025]]) {
    const page = await apri("denso.html", frammento);
    assert.ok(Math.abs((await centro(page)) - dove) < 1, frammento + " " + (await centro(page)));
    assert.match(await page.textContent("#messaggio"), /^Row Denso_/);
    await page.close();
    assert.deepEqual(page.guai, []);
  }
  const page = await apri("denso.html", "#riga=Altro.txt:3");
  assert.match(await page.textContent("#messaggio"), /This page has no row Altro\.txt:3/);
  await page.close();
});

await prova("watch: a saved source changes the open page's data", async () => {
  const uscita = join(cartella, "osservato");
  mkdirSync(uscita);
  esegui(["sources", "--out", "osservato"]);
  const linea = join(uscita, "Valdesca_Morlano_linea.txt"), treno = join(uscita, "Valdesca_Morlano_52816-.txt");
  // A signal past the route's end, so that the problems panel has a warning.
  writeFileSync(treno, readFileSync(treno, "latin1").replace("[segnali]", "[segnali]\r\nsegnale,    46050,   1, 4, 1,  0, 0,    0,  0,0,0, 0"), "latin1");
  const w = spawn(strumento, ["watch", "--line", linea, "--train-source", treno, "--route", "Osservato", "--train", "1", "--out", uscita], { stdio: ["ignore", "pipe", "pipe"] });
  let detto = "";
  w.stdout.on("data", (b) => { detto += b; });
  const finito = new Promise((fatto) => w.on("exit", (codice) => fatto(codice)));
  try {
    const attendi = async (prova, motivo) => {
      for (let t = 0; t < 100; ++t) { if (await prova()) return; await new Promise((f) => setTimeout(f, 100)); }
      throw new Error("waited 10 s for " + motivo + "; watch said: " + detto);
    };
    await attendi(() => existsSync(join(uscita, "Osservato_1.dati.js")) && existsSync(join(uscita, "Osservato_1.html")), "the first page");
    const page = await browser.newPage();
    page.guai = [];
    page.on("pageerror", (e) => page.guai.push(e.message));
    await page.goto("file://" + join(uscita, "Osservato_1.html") + "#da=4000&a=9000");
    await page.waitForSelector("body[data-pronta='1']");
    const segnali = Number(await page.getAttribute("#conteggi", "data-segnali"));
    // An editor that saves by rename: a new file takes the old one's place.
    const testo = readFileSync(treno, "latin1").replace("[segnali]", "[segnali]\r\nsegnale,    30050,   1, 4, 1,  0, 0,    0,  0,0,0, 0");
    writeFileSync(treno + ".nuovo", testo, "latin1");
    spawnSync("mv", [treno + ".nuovo", treno]);
    // The problems panel folded away stays so through the reload, as the view.
    await page.click("#problemi summary");
    await attendi(async () => Number(await page.getAttribute("#conteggi", "data-segnali")) === segnali + 1, "the page to show the new signal");
    assert.equal((await campi(page))[0].join("-"), "4000-9000");
    assert.equal(await page.evaluate(() => document.getElementById("problemi").open), false);
    // A source that makes no cells keeps the last good data and says why.
    writeFileSync(linea, "[generale]\r\n", "latin1");
    await attendi(async () => !(await page.locator("#esito").isHidden()), "the page to show the failed compile");
    assert.equal(Number(await page.getAttribute("#conteggi", "data-segnali")), segnali + 1);
    assert.ok((await page.textContent("#problemi-elenco")).length > 0);
    await page.close();
    assert.deepEqual(page.guai, []);
  } finally {
    w.kill("SIGINT");
  }
  assert.equal(await finito, 0);
  assert.match(detto, /stopped watching/);
});

if (schermata) {
  const page = await apri("denso.html", "#da=18000&a=34000");
  await sopra(page, "stazioni", (await dati(page)).stazioni.find((s) => s.punto > 18000).punto);
  await page.screenshot({ path: schermata, fullPage: true });
  await page.close();
}

await browser.close();
rmSync(cartella, { recursive: true, force: true });
console.log(`${riusciti} passed, ${falliti} failed`);
process.exit(falliti ? 1 : 0);
