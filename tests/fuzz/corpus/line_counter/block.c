/* a
 * b */
int x; // c

