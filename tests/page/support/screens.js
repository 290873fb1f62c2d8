'use strict';
// Every screen of the wizard, reached with the fake channel: name -> how to get there.
const K = 'updater_kernel';
const progress = async (wizard) => {
  await wizard.emit(K, 'ProgressComponentChangedSignal', 4);
  await wizard.emit(K, 'ProgressDescriptionChangedSignal', 'Writing system registry values');
  await wizard.emit(K, 'ProgressPositionChangedSignal', 70);
  await wizard.emit(K, 'ComponentsProgressPositionChangedSignal', 40);
};
const offerAnswers = { [`${K}.IsTsOfferAvailable`]: true, [`${K}.GetTsOfferHomepageAndSearch`]: 2 };

const screens = [
  ['welcome-install', {}, (w) => w.detect(5)],
  ['welcome-install-compatible', { [`${K}.IncompatiblesDetected`]: true }, (w) => w.detect(5)],
  ['welcome-previous-9', {}, (w) => w.detect(2)],
  ['welcome-previous-10', {}, (w) => w.detect(3)],
  ['welcome-previous-11', {}, (w) => w.detect(16)],
  ['welcome-reboot', { [`${K}.RebootRequired`]: true }, (w) => w.detect(1)],
  // The compatible mode's explanation, shown while its link has the focus.
  ['welcome-install-explained', {}, async (w) => { await w.detect(5); await w.page.focus('.why-compatible'); await w.settle(); }],
  ['welcome-latest', {}, (w) => w.detect(4)],
  ['welcome-corrupted', {}, (w) => w.detect(15)],
  ['welcome-uninstall', {}, (w) => w.detect(9)],
  ['welcome-change', {}, (w) => w.detect(13)],
  ['welcome-unknown', {}, (w) => w.detect(0)],
  ['offer', offerAnswers, async (w) => {
    await w.show('/detectOffers', 5);
    await w.click('input.offer-yes + .radio');
  }],
  ['protection', {}, (w) => w.show('/detectProtection', 9)],
  ['progress-install', {}, async (w) => { await w.show('/detectInstall', 5); await progress(w); }],
  ['progress-uninstall', {}, async (w) => { await w.show('/detectUninstall', 16); await progress(w); }],
  ['progress-repair', {}, async (w) => { await w.show('/detectRepair', 12); await progress(w); }],
  ...[['install', 5], ['update', 6], ['realtime', 7], ['network', 8], ['features', 17], ['avc', 11],
    ['repair', 12], ['uninstall', 9], ['corrupted', 15], ['previous-9', 2], ['previous-11', 16]]
    .map(([name, scenario]) => [`complete-${name}`, { [`${K}.RebootRequired`]: true },
      (w) => w.show('/detectComplete', scenario)]),
  ['interrupted-install', {}, (w) => w.show('/detectInterrupted', 5)],
  ['interrupted-repair', {}, (w) => w.show('/detectInterrupted', 12)],
  ['error-install', {}, (w) => w.show('/detectErrors', 5)],
  ['error-corrupted', {}, (w) => w.show('/detectErrors', 15)],
  ['error-already-started', {}, (w) => w.show('/detectErrors', 10)],
  ['error-detected', {}, (w) => w.show('/detectErrors', 14)],
  ['dialog-close-updater', {}, async (w) => { await w.detect(13); await w.click('.screen-change .cancel'); }],
  ['dialog-compatible', {}, async (w) => { await w.detect(5); await w.click('input.compatible + .box'); }],
  ['dialog-offer', offerAnswers, async (w) => {
    await w.show('/detectOffers', 5);
    await w.click('input.offer-yes + .radio');
    await w.click('.view-offers .continue');
  }],
  ['dialog-uninstall', {}, async (w) => { await w.show('/detectProtection', 9); await w.click('.view-protection .next'); }],
  ['dialog-cancel-installation', {}, async (w) => { await w.show('/detectInstall', 5); await w.click('.view-progress .cancel'); }],
  ['dialog-reboot', { [`${K}.RebootRequired`]: true }, async (w) => {
    await w.show('/detectComplete', 16);
    await w.click('.view-complete .close');
  }],
  // The kernel's warnings answer the page's Start.
  ['dialog-busy', {}, async (w) => { await w.show('/detectInstall', 5); await w.emit(K, 'AnotherInstallationInProgressSignal'); }],
  ['dialog-disk-space', {}, async (w) => { await w.show('/detectInstall', 5); await w.emit(K, 'NotEnoughDiskSpaceSignal'); }],
].map(([name, answers, open]) => ({ name, answers, open }));

// The page's languages with the locale ids the program saves for them.
const { languages } = require('../../../html/tools/languages');

// What a person could not read whole, or reach, in the 782 x 588 page: a text cut by a
// box that clips (an ellipsis, a line clamp, a fixed size with overflow hidden), a text
// running out of a box it sits in or onto the border the box draws, a text outside the
// page, text boxes over one another or over a control they are not part of, a control
// outside the page or overflowing (a button's label wrapped past its height), a language
// name the selector cuts, a page that would need a scroll bar. With a dialog open, only the dialog counts; an element
// placed on its own (absolute or fixed) is checked up to its own box, and a tooltip may
// lie over the page. Text lines are the text nodes' own boxes (a range's client rects),
// which keep their full size where a box clips or ends them in an ellipsis. A fade is
// looked at once it has ended (two of the progress views' slides crossing over one another
// are no fault), in the same turn, so that no new one starts meanwhile.
async function findLayoutFaults() {
  for (;;) {
    const fading = document.getAnimations()
      .filter((a) => a.playState === 'running' && a.effect.getComputedTiming().endTime !== Infinity);
    if (!fading.length) break;
    await Promise.all(fading.map((a) => a.finished.catch(() => {})));
  }
  const page = { left: 0, top: 0, right: 782, bottom: 588 };
  const faults = [];
  const dialogs = document.querySelectorAll('.ngdialog:not(.ngdialog-closing) .ngdialog-content');
  const root = dialogs.length ? dialogs[dialogs.length - 1] : document.querySelector('.wrapper');
  const name = (e) => `${e.tagName.toLowerCase()}${[...e.classList].filter((c) => !c.startsWith('ng-')).map((c) => `.${c}`).join('')}`;
  const quote = (text) => `"${text.trim().replace(/\s+/g, ' ').slice(0, 50)}"`;
  const within = (r, box, slack = 1) => r.left >= box.left - slack && r.top >= box.top - slack
    && r.right <= box.right + slack && r.bottom <= box.bottom + slack;
  const overlap = (a, b) => Math.min(a.right, b.right) - Math.max(a.left, b.left) > 2
    && Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 2;
  const shown = (e) => e.checkVisibility({ opacityProperty: true, visibilityProperty: true });
  const framed = (style) => ['Top', 'Right', 'Bottom', 'Left'].some((side) => parseFloat(style[`border${side}Width`]) > 0);
  const inner = (e) => {
    const box = e.getBoundingClientRect();
    const left = box.left + e.clientLeft;
    const top = box.top + e.clientTop;
    return { left, top, right: left + e.clientWidth, bottom: top + e.clientHeight };
  };

  // The texts shown, each with its lines. The logo's text is for screen readers only.
  const texts = [];
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const parent = node.parentElement;
    if (!node.data.trim() || !shown(parent) || parent.closest('.logo')) continue;
    const range = document.createRange();
    range.selectNodeContents(node);
    const lines = [...range.getClientRects()].filter((r) => r.width > 0.5 && r.height > 0.5);
    if (!lines.length) continue;
    const box = lines.reduce((u, r) => ({ left: Math.min(u.left, r.left), top: Math.min(u.top, r.top),
      right: Math.max(u.right, r.right), bottom: Math.max(u.bottom, r.bottom) }));
    texts.push({ node, parent, lines, box, what: `${name(parent)} ${quote(node.data)}`, tip: !!parent.closest('[role=tooltip]') });
  }
  for (const { parent, box, what } of texts) {
    if (!within(box, page, 0.5)) {
      faults.push(`${what} is outside the page`);
      continue;
    }
    for (let e = parent; e; e = e.parentElement) {
      const style = getComputedStyle(e);
      if ((style.overflowX !== 'visible' || style.overflowY !== 'visible') && !within(box, inner(e))) {
        faults.push(`${what} is cut by ${name(e)}`);
        break;
      }
      if (!within(box, e.getBoundingClientRect())) {
        faults.push(`${what} runs out of ${name(e)}`);
        break;
      }
      const edge = inner(e);
      if (framed(style) && !within(box, { left: edge.left + 3, top: edge.top + 3, right: edge.right - 3, bottom: edge.bottom - 3 }, 0)) {
        faults.push(`${what} touches the border of ${name(e)}`);
        break;
      }
      if (e === root || style.position === 'absolute' || style.position === 'fixed') break;
    }
  }

  const controls = [...root.querySelectorAll('button, select, input[type=text], .box, .radio')].filter(shown)
    .map((e) => ({ e, box: e.getBoundingClientRect() })).filter(({ box }) => box.width && box.height);
  for (const [i, a] of texts.entries()) {
    for (const b of texts.slice(i + 1)) {
      if (a.tip === b.tip && a.lines.some((l) => b.lines.some((m) => overlap(l, m)))) faults.push(`${a.what} overlaps ${b.what}`);
    }
    for (const { e, box } of controls) {
      if (!a.tip && !e.contains(a.node) && a.lines.some((l) => overlap(l, box))) faults.push(`${a.what} overlaps ${name(e)}`);
    }
  }
  for (const { e, box } of controls) {
    if (!within(box, page, 0.5)) faults.push(`${name(e)} is outside the page`);
    if (e.tagName === 'BUTTON' && (e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1)) {
      faults.push(`${name(e)} ${quote(e.textContent)} overflows (${e.scrollWidth}x${e.scrollHeight} in ${e.clientWidth}x${e.clientHeight})`);
    }
  }
  // A select shows its chosen name only: each name must fit in the room its padding leaves.
  for (const select of root.querySelectorAll('select')) {
    const style = getComputedStyle(select);
    const measure = document.createElement('canvas').getContext('2d');
    measure.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    const room = select.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    for (const option of select.options) {
      if (measure.measureText(option.text).width > room + 0.5) faults.push(`${name(select)} cuts "${option.text}"`);
    }
  }
  const { scrollWidth, scrollHeight } = document.scrollingElement;
  if (scrollWidth > page.right + 1 || scrollHeight > page.bottom + 1) faults.push(`the page is ${scrollWidth} x ${scrollHeight}`);
  return faults;
}

module.exports = { screens, languages, findLayoutFaults };
