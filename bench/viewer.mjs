// The route viewer on the benchmark route (bench/generate_route.sh, 1,000,000 m)
// in headless Chromium: the time from navigation to the first painted view,
// and the main thread's time for each frame of wheel zoom and drag pan.
// Prints the figures; asserts nothing (the machine may be busy).
//   node bench/viewer.mjs SCENARIO_TOOL [LOADS] [LENGTH]
// Needs playwright-core from tests/view ((cd tests/view && npm ci)) and
// Debian's chromium (CHROMIUM overrides its path).
//
// A frame's time is the main thread's work for it: the input handlers run
// since the frame before, then from the frame's first animation callback to
// the first task after its rendering (a message posted from that callback
// runs only once the frame is painted and committed). The wait for the
// display's next frame is not counted.

import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync, statSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir, loadavg } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const [toolArg, loadsArg, lengthArg] = process.argv.slice(2);
if (!toolArg) {
  console.error("usage: node bench/viewer.mjs SCENARIO_TOOL [LOADS] [LENGTH]");
  process.exit(2);
}
const tool = resolve(toolArg);
const loads = Number(loadsArg || 7);
const length = Number(lengthArg || 1000000);
const chromiumPath = process.env.CHROMIUM || "/usr/bin/chromium";
let chromium;
try {
  ({ chromium } = createRequire(join(root, "tests/view/package.json"))("playwright-core"));
} catch {
  console.error("error: the viewer benchmark needs playwright-core: run (cd tests/view && npm ci)");
  process.exit(1);
}
if (!existsSync(chromiumPath)) {
  console.error("error: the viewer benchmark needs chromium at " + chromiumPath);
  process.exit(1);
}

const work = mkdtempSync(join(tmpdir(), "viewer-bench-"));
function run(program, args) {
  const r = spawnSync(program, args, { cwd: work, encoding: "utf8" });
  if (r.status !== 0 && r.status !== 2) throw new Error(`${program} ${args.join(" ")}: status ${r.status}\n${r.stderr}`);
}
run(join(root, "bench/generate_route.sh"), [work, String(length)]);
const sources = ["--line", "bench_linea.txt", "--train-source", "bench_treno-.txt"];
run(tool, ["compile", ...sources, "--route", "bench", "--train", "1"]);
run(tool, ["view", "--route", "bench", "--train", "1", "--out", "files.html"]);
run(tool, ["view", "--route", "bench", "--train", "1", ...sources, "--out", "sources.html"]);

// Installed in the page before its own code.
function instrument() {
  const m = { firstPaint: null, frames: [], handlers: 0, pending: false };
  window.__bench = m;
  const afterPaint = (f) => {
    const c = new MessageChannel();
    c.port1.onmessage = () => f(performance.now());
    c.port2.postMessage(0);
  };
  new MutationObserver((list, observer) => {
    if (document.body && document.body.dataset.pronta === "1") {
      observer.disconnect();
      requestAnimationFrame(() => afterPaint((t) => { m.firstPaint = t; }));
    }
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ["data-pronta"] });
  let start = 0;
  const frame = () => {
    if (m.pending) return;
    m.pending = true;
    requestAnimationFrame(() => {
      const begin = performance.now();
      afterPaint((end) => {
        m.frames.push(m.handlers + (end - begin));
        m.handlers = 0;
        m.pending = false;
      });
    });
  };
  for (const type of ["wheel", "pointermove", "pointerdown", "pointerup"]) {
    window.addEventListener(type, () => { start = performance.now(); frame(); }, { capture: true });
    window.addEventListener(type, () => { m.handlers += performance.now() - start; });
  }
}

const profile = mkdtempSync(join(tmpdir(), "viewer-bench-profile-"));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: chromiumPath,
  headless: true,
  viewport: { width: 1400, height: 1000 },
  args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--no-first-run"],
});
await context.addInitScript(instrument);

const median = (v) => { const s = [...v].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const percentile = (v, p) => { const s = [...v].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.ceil((p / 100) * s.length) - 1)]; };

async function firstPaints(file) {
  const times = [];
  for (let i = 0; i < loads; ++i) {
    const page = await context.newPage();
    await page.goto("file://" + join(work, file));
    await page.waitForFunction(() => window.__bench && window.__bench.firstPaint !== null, null, { timeout: 60000 });
    times.push(await page.evaluate(() => window.__bench.firstPaint));
    await page.close();
  }
  return times;
}

// Wheel steps in and out over the speed lane, then drags across it, each
// step as soon as the one before is handled.
async function frames(file) {
  const page = await context.newPage();
  await page.goto("file://" + join(work, file));
  await page.waitForFunction(() => window.__bench && window.__bench.firstPaint !== null, null, { timeout: 60000 });
  const box = await page.locator("[data-corsia='velocita'] .area").boundingBox();
  const x = box.x + box.width / 2, y = box.y + box.height / 2;
  await page.mouse.move(x, y);
  await page.evaluate(() => { window.__bench.frames = []; });
  for (let i = 0; i < 40; ++i) await page.mouse.wheel(0, i < 20 ? -120 : 120);
  await page.waitForTimeout(300);
  const wheel = await page.evaluate(() => window.__bench.frames.splice(0));
  for (const span of [0.25, 0.05]) {
    await page.evaluate((s) => { location.hash = "#da=" + 400000 * s + "&a=" + (400000 * s + 1000000 * s); }, span);
    await page.waitForTimeout(200);
    await page.evaluate(() => { window.__bench.frames = []; });
    await page.mouse.move(x + 300, y);
    await page.mouse.down();
    for (let i = 1; i <= 30; ++i) await page.mouse.move(x + 300 - 20 * i, y);
    for (let i = 1; i <= 30; ++i) await page.mouse.move(x - 300 + 20 * i, y);
    await page.mouse.up();
  }
  await page.waitForTimeout(300);
  const drag = await page.evaluate(() => window.__bench.frames.splice(0));
  await page.close();
  return { wheel, drag };
}

const f = (v) => v.toFixed(1) + " ms";
console.log(`viewer benchmark: route of ${length} m, ${loads} loads, load average ${loadavg().map((l) => l.toFixed(1)).join(" ")} on ${(await import("node:os")).cpus().length} cores`);
for (const file of ["sources.html", "files.html"]) {
  const size = (statSync(join(work, file)).size / 1e6).toFixed(1);
  const paints = await firstPaints(file);
  const { wheel, drag } = await frames(file);
  const all = [...wheel, ...drag];
  console.log(`${file} (${size} MB): first painted view median ${f(median(paints))} (min ${f(Math.min(...paints))}, max ${f(Math.max(...paints))}); ` +
    `frames: 95th percentile ${f(percentile(all, 95))} over ${all.length} (wheel ${f(percentile(wheel, 95))} of ${wheel.length}, drag ${f(percentile(drag, 95))} of ${drag.length}; worst ${f(Math.max(...all))})`);
}
console.log(`load average after: ${loadavg().map((l) => l.toFixed(1)).join(" ")}`);
await context.close();
rmSync(work, { recursive: true, force: true });
rmSync(profile, { recursive: true, force: true });
