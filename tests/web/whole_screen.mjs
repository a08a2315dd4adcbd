// The page on the whole screen of phones and a tablet: at each size the canvas takes the
// viewport's shape (no bars), the game lays out for it, the lobby and the table are played by
// touch, and screenshots of the menu, the lobby scrolled and the table are written as
// screen-WxH-NAME.png beside the browser test's others.

// The phones and the tablet, with their device pixel ratios, and the canvas each gets.
const kScreens = [
  { width: 390, height: 844, scale: 3, canvas: [1080, 2337] },
  { width: 412, height: 915, scale: 2.625, canvas: [1080, 2399] },
  { width: 360, height: 640, scale: 2, canvas: [1080, 1920] },
  { width: 768, height: 1024, scale: 2, canvas: [1440, 1920] },
];

// h: the browser test's helpers ({ phone, load, until, touch, touchPoint, shown, text, dismiss,
// fail, outDir, path }).
export async function wholeScreen(h) {
  for (const s of kScreens) {
    const name = `screen-${s.width}x${s.height}`;
    const { context, page } = await h.phone(s.width, s.height, s.scale);
    await h.load(page, '?seed=7');
    await h.until(page, `${name}: the menu did not open`, async () =>
      (await h.shown(page, 'Canvas/mode1')) === 1);
    await page.waitForTimeout(2000);
    await h.dismiss(page, 'Canvas/dailyBonusPopUp', 'Image/Close', `${name}: the day's offer`);
    // The canvas covers the viewport, and the game lays out for that shape.
    const got = await page.evaluate(() => {
      const r = Module.canvas.getBoundingClientRect();
      const buf = Module._malloc(24);
      Module.ccall('vp_qa_canvas', null, ['number'], [buf]);
      const v = Array.from(Module.HEAPF32.subarray(buf >> 2, (buf >> 2) + 6));
      Module._free(buf);
      return { left: r.left, top: r.top, width: r.width, height: r.height, canvas: v };
    });
    if (Math.abs(got.width - s.width) > 1 || Math.abs(got.height - s.height) > 1)
      h.fail(`${name}: the canvas is ${got.width} x ${got.height} CSS px, not the whole screen`);
    if (Math.abs(got.canvas[0] - s.canvas[0]) > 1 || Math.abs(got.canvas[1] - s.canvas[1]) > 1)
      h.fail(`${name}: the game laid out for ${got.canvas[0]} x ${got.canvas[1]}, not ` +
             `${s.canvas[0]} x ${s.canvas[1]}`);
    // The bars keep to the edges: the balance near the top, the bottom reward near the bottom.
    const top = await h.touchPoint(page, 'Canvas/TopUI/SettingsButton');
    const bottom = await h.touchPoint(page, 'Canvas/BottomUI/Spin');
    if (!top || top.y > s.height * 0.12) h.fail(`${name}: the settings button is not at the top`);
    if (!bottom || bottom.y < s.height * 0.85) h.fail(`${name}: the wheel button is not at the bottom`);
    await page.waitForTimeout(300);
    await page.screenshot({ path: h.path.join(h.outDir, `${name}-menu.png`) });

    // The lobby scrolled to its end by a finger, the last title in reach and opened by touch.
    // A third row of titles shows where the screen is taller than 9:16.
    const third = !!(await h.touchPoint(page, 'Canvas/mode5'));
    if (third !== s.canvas[1] > 2000)
      h.fail(`${name}: the third row of titles is ${third ? '' : 'not '}in reach at rest`);
    const from = await h.touchPoint(page, 'Canvas/mode3');
    if (!from) h.fail(`${name}: the second row of titles is not in reach`);
    for (let i = 0; i < 4; i++) {
      await page.mouse.move(from.x, from.y);
      await page.mouse.down();
      for (let k = 1; k <= 12; k++) {
        await page.mouse.move(from.x, from.y - s.height * 0.2 * k / 12);
        await page.waitForTimeout(16);
      }
      await page.mouse.up();
    }
    await h.until(page, `${name}: the last title never comes into reach`, async () =>
      !!(await h.touchPoint(page, 'Canvas/mode10')));
    await page.waitForTimeout(800);
    await page.screenshot({ path: h.path.join(h.outDir, `${name}-lobby.png`) });
    // Back to the top the same way.
    const start = { x: from.x, y: from.y - s.height * 0.2 };  // still in the list's view
    for (let i = 0; i < 4; i++) {
      await page.mouse.move(start.x, start.y);
      await page.mouse.down();
      for (let k = 1; k <= 12; k++) {
        await page.mouse.move(start.x, start.y + s.height * 0.2 * k / 12);
        await page.waitForTimeout(16);
      }
      await page.mouse.up();
    }
    await h.until(page, `${name}: the first title never comes back into reach`, async () =>
      !!(await h.touchPoint(page, 'Canvas/mode1')));
    await page.waitForTimeout(800);
    await h.touch(page, 'Canvas/mode1');
    await h.until(page, `${name}: the table did not open`, async () =>
      (await h.shown(page, 'Canvas/Deal')) === 1);
    await page.waitForTimeout(1500);
    if (await h.dismiss(page, 'Canvas/NewPlayerBonus', 'Image/Take', `${name}: the welcome gift`))
      await page.waitForTimeout(1200);
    await page.screenshot({ path: h.path.join(h.outDir, `${name}-table.png`) });
    await h.touch(page, 'Canvas/Deal');
    await h.until(page, `${name}: the deal did not turn the Deal button into Draw`, async () =>
      (await h.text(page, 'Canvas/Deal/Text')) === 'Draw');
    await page.waitForTimeout(1000);
    await page.screenshot({ path: h.path.join(h.outDir, `${name}-dealt.png`) });
    if (page.vpErrors.length) h.fail(`${name}: the page reported errors: ${page.vpErrors.join('; ')}`);
    await context.close();
    console.log(`browser test: ${name}: the canvas fills the screen at ${got.canvas[0]} x ` +
                `${got.canvas[1]} units; menu, lobby and table played by touch, screenshots ` +
                `${name}-{menu,lobby,table,dealt}.png`);
  }
}
