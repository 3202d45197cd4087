! Report routines in free form: the final summary of a run.
module stats
  implicit none
contains
  real function spread(values, n)
    integer, intent(in) :: n
    real, intent(in) :: values(n)
    spread = maxval(values) - minval(values)
  end function spread
end module stats

subroutine report(nstep, res)
  implicit none
  integer, intent(in) :: nstep
  real, intent(in) :: res
  character(len=8) :: unitnm
  write (6, '(a, i6, a, es10.3)') ' steps: ', nstep, '  residual: ', res
  write (6, '(a, a)') ' unit: ', unitnm(2)
  call print_profile()
end subroutine report

subroutine print_profile()
  use stats
  implicit none
  include 'grid.inc'
  integer :: j
  real :: row_mean
  do j = 1, ny, 4
    write (6, '(a, i3, 2f10.4)') ' row ', j, row_mean(j), spread(t(:, j), nx)
  end do
end subroutine print_profile

real function row_mean(j)
  implicit none
  include 'grid.inc'
  integer, intent(in) :: j
  row_mean = sum(t(:, j)) / real(nx)
end function row_mean

subroutine summry()
  implicit none
  include 'grid.inc'
  real :: total
  interface
    recursive real function blksum(i1, i2, j1, j2)
      integer, intent(in) :: i1, i2, j1, j2
    end function blksum
  end interface
  total = blksum(1, nx, 1, ny)
  write (6, '(a, f12.4)') ' total heat: ', total
  if (total < 0.0) then
    call reset()
  end if
end subroutine summry
