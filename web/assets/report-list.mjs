// The page's list of a session's reports. A report's name is set as text, never as markup,
// so whatever a name holds is shown as the characters it is.
function button(label, action) {
  const b = document.createElement('button');
  b.type = 'button';
  b.textContent = label;
  b.addEventListener('click', action);
  return b;
}

// Adds the report of a "report" event to the list, once; `actions` has download(form) and
// print(). Returns whether it was new.
export function addReportItem(list, event, actions) {
  const number = String(Number(event.number));
  if (Array.from(list.children).some((item) => item.dataset.number === number)) return false;
  const item = document.createElement('li');
  item.dataset.number = number;
  const name = document.createElement('span');
  name.className = 'report-name';
  name.textContent = String(event.name);
  item.append(name,
    button('Download', () => actions.download('printed')),
    button('Text', () => actions.download('text')),
    button('Print', () => actions.print()));
  list.append(item);
  return true;
}

// Says in the list where a report went when its session ended without it being
// downloaded, or when it was kept unfinished (`why`: its program was ended while it printed).
export function markReportKept(list, event) {
  const number = String(Number(event.number));
  const item = Array.from(list.children).find((li) => li.dataset.number === number);
  if (!item || item.querySelector('.report-kept')) return;
  const note = document.createElement('span');
  note.className = 'report-kept';
  note.textContent = `${event.why ? String(event.why) : 'not downloaded'}; kept in ${String(event.file)}`;
  item.append(note);
}
